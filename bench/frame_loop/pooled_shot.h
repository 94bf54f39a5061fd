// The components the frame-loop benchmarks fill their scenes with, and the plain loop the
// frame is measured against (in its own file, so neither loop can see the concrete type).
#pragma once

#include <vector>

#include "game/flow/signal.h"
#include "host/core/component.h"
#include "host/core/time.h"
#include "update_system/updatable.h"

namespace bench {

/// Moves its node each frame, as a flying shot does.
class Mover : public host::Component {
 public:
  HOST_COMPONENT(Mover)
  void Update() override { node().SetLocalPosition(node().localPosition() + velocity * host::Time::deltaTime()); }
  host::Vec3 velocity{0.0f, 0.0f, 1.0f};
};

/// A pooled item that joins the update dispatch and a channel while it is out of the pool.
class PooledShot : public host::Component, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(PooledShot)
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { ++frames; }
  void OnSystemUpdate(float) override { ++passes; }
  void OnPing(int v) { pings += v; }
  Signal<int>* channel = nullptr;
  int frames = 0, passes = 0, pings = 0;
};

/// The baseline: Update of each component, one virtual call apiece.
void PlainUpdates(const std::vector<host::Component*>& components);

}  // namespace bench
