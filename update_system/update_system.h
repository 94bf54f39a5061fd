// UpdateSystem: the static frame dispatcher. Registered objects are called from one routine
// per phase on the host's main-thread dispatcher: update and second update once per frame,
// fixed once per fixed step, late once per frame after the host's update. Start and stop calls
// only fill buffers, applied at the start of the phase's next pass, so a pass never sees its
// set change under it; a callback that throws is logged and dropped from its phase. Sets
// are non-owning and walked in registration order; a destroyed host object is forgotten at
// once. Main thread only. Game code registers through UpdateSystemExt.
#pragma once

#include "host/core/routine.h"
#include "update_system/detail/object_set.h"
#include "update_system/updatable.h"

namespace UpdateSys {

class UpdateSystem {
 public:
  UpdateSystem() = delete;

  /// Factor on the delta of the update, second-update, fixed and late phases (not ticks).
  static inline float TimeScale = 1.0f;
  /// Sum of the scaled deltas of every update pass so far.
  static float TimeTotal() { return _timeTotal; }

  /// Starts DoUpdate, DoFixedUpdate and DoLateUpdate on the current scene. Call once, after
  /// the first scene has loaded; objects registered before are picked up by the first passes.
  static void Init();

  // Registration: any time on the main thread, before Init too. The last call for an object
  // before a pass decides whether it is a member in that pass. Null is ignored.
  static void StartUpdate(IUpdatable* updatable);
  static void StopUpdate(IUpdatable* updatable);
  static void StartSecondUpdate(ISecondUpdatable* updatable);
  static void StopSecondUpdate(ISecondUpdatable* updatable);
  static void StartFixedUpdate(IFixedUpdatable* updatable);
  static void StopFixedUpdate(IFixedUpdatable* updatable);
  static void StartLateUpdate(ILateUpdatable* updatable);
  static void StopLateUpdate(ILateUpdatable* updatable);

  /// One update pass over the given sets: removals, then insertions, then each member's
  /// OnSystemUpdate(deltaTime) inside its own guard. DoUpdate runs it on the system's own
  /// sets; it is public so a benchmark can time a pass without a scene.
  static void DoUpdateLogic(ObjectSet<IUpdatable>& updatables, ObjectSet<IUpdatable>& removeBuffer,
                            ObjectSet<IUpdatable>& insertBuffer, float deltaTime);
  /// The same pass for the second-update phase.
  static void DoSecondUpdateLogic(ObjectSet<ISecondUpdatable>& updatables, ObjectSet<ISecondUpdatable>& removeBuffer,
                                  ObjectSet<ISecondUpdatable>& insertBuffer, float deltaTime);

 private:
  static host::Routine DoUpdate();
  static host::Routine DoFixedUpdate();
  static host::Routine DoLateUpdate();

  static inline float _timeTotal = 0.0f;
};

}  // namespace UpdateSys
