// TickUpdateSystem: the static dispatcher for objects that want a callback only every so
// often. Each object keeps its own countdown (ITickUpdatable); once per frame the countdowns
// go down by the frame delta, an object whose countdown has run out is called and its
// countdown restarts at its interval plus a small random offset, so equal intervals spread
// over neighbouring frames. Registration is buffered and failures contained as in
// UpdateSystem. Ticks use the host's frame delta, not scaled by UpdateSystem::TimeScale.
// Non-owning; destroyed host objects are forgotten at once. Main thread only.
#pragma once

#include "host/core/routine.h"
#include "update_system/updatable.h"

namespace UpdateSys {

class TickUpdateSystem {
 public:
  TickUpdateSystem() = delete;

  /// Range of the random offset added to each restarted countdown, in seconds.
  static constexpr float DistributionMinRange = -0.02f;
  static constexpr float DistributionMaxRange = 0.02f;

  /// Starts DoUpdate in the update phase of the current scene. Call once.
  static void Init();

  // Any time on the main thread, before Init too; the last call before a pass decides.
  static void StartTickUpdate(ITickUpdatable* updatable);
  static void StopTickUpdate(ITickUpdatable* updatable);

 private:
  static host::Routine DoUpdate();
};

}  // namespace UpdateSys
