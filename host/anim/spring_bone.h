// SpringBone: the stand-in for secondary motion (a part that jiggles as its character moves).
// While enabled on an active object its node lags behind where its parent carries it, eased
// back by a smooth-damp, never more than maxOffset away; disabled, it snaps back to its rest
// pose and stays there. The rest pose is the node's local position when the bone is created.
// The owner object owns it; it moves only its own node.
#pragma once

#include "host/core/component.h"
#include "host/math/types.h"

namespace host {

class SpringBone final : public Component {
 public:
  HOST_COMPONENT(SpringBone)

  /// Seconds the node takes to catch up with its rest pose.
  float smoothTime = 0.08f;
  /// Farthest the node may trail its rest pose, world units.
  float maxOffset = 0.15f;

  /// The local position the node rests at.
  const Vec3& restLocalPosition() const { return rest_; }

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  Vec3 RestWorldPosition() const;

  Vec3 rest_{0.0f};
  Vec3 world_{0.0f};     // where the node trails, world space
  Vec3 velocity_{0.0f};  // of the smooth-damp
};

}  // namespace host
