// LimbIK: the stand-in for a limb's inverse kinematics. While enabled on an active object it
// turns its bone, in the late step, so the bone's forward axis points at the target, blended
// with the pose the bone already has by `weight`. Disabled, it leaves the bone to whatever
// else poses it (the animator). Put it after the animator in the tree so it sees the
// animated pose. The owner object owns it; bone and target are named by Ref.
#pragma once

#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/ref.h"

namespace host {

class LimbIK final : public Component {
 public:
  HOST_COMPONENT(LimbIK)

  /// The limb's root, turned towards the target.
  Ref<Node> bone;
  /// What the limb reaches for.
  Ref<Node> target;
  /// 0: the pose is left alone; 1: the bone points straight at the target.
  float weight = 1.0f;

  /// Poses the bone now (the late step calls it).
  void Solve();

 private:
  void LateUpdate() override { Solve(); }
};

}  // namespace host
