/*
 * Holds a member set and two pending buffers for each of four phases and drives them from three
 * host routines. Start and stop calls touch only the buffers; the routines pass the same sets to
 * detail::RunPass, which applies the buffers and then calls the members. Second update has no
 * routine of its own and runs inside DoUpdate, after the update pass. Dead objects leave through
 * ForgetUpdatables.
 */
#include "update_system/update_system.h"

#include <cassert>

#include "host/core/scene.h"
#include "host/core/time.h"
#include "update_system/detail/destroy_watch.h"
#include "update_system/detail/phase_pass.h"

namespace UpdateSys {
namespace {

using detail::PhaseSets;

// Shared by the update and second-update passes, so the prefix alone does not tell which of the
// two an exception came from.
constexpr const char* kUpdatePrefix = "[Update] Unhandled ex:: ";
constexpr const char* kFixedUpdatePrefix = "[FixedUpdate] Unhandled ex:: ";
constexpr const char* kLateUpdatePrefix = "[LateUpdate] Unhandled ex:: ";

struct Sets {
  ObjectSet<IUpdatable> _updatables;
  ObjectSet<IUpdatable> _updateInsertBuffer;
  ObjectSet<IUpdatable> _updateRemoveBuffer;
  ObjectSet<ISecondUpdatable> _secondUpdatables;
  ObjectSet<ISecondUpdatable> _secondUpdateInsertBuffer;
  ObjectSet<ISecondUpdatable> _secondUpdateRemoveBuffer;
  ObjectSet<IFixedUpdatable> _fixedUpdatables;
  ObjectSet<IFixedUpdatable> _fixedUpdateInsertBuffer;
  ObjectSet<IFixedUpdatable> _fixedUpdateRemoveBuffer;
  ObjectSet<ILateUpdatable> _lateUpdatables;
  ObjectSet<ILateUpdatable> _lateUpdateInsertBuffer;
  ObjectSet<ILateUpdatable> _lateUpdateRemoveBuffer;
};

// Built on first use, so a registration made before Init finds the sets ready.
Sets& State() {
  // Lives for the run and is never freed: host objects dying during static destruction at
  // exit still reach the destroy watch, which reaches these sets.
  static Sets& sets = *new Sets;
  return sets;
}

// PhaseSets lists the remove buffer first, Sets the insert buffer. Both have one type, so a swap
// would compile; the named initializers keep them apart.
PhaseSets<IUpdatable> UpdateSets() {
  Sets& s = State();
  return {.members = s._updatables, .removeBuffer = s._updateRemoveBuffer, .insertBuffer = s._updateInsertBuffer};
}
PhaseSets<ISecondUpdatable> SecondUpdateSets() {
  Sets& s = State();
  return {.members = s._secondUpdatables,
          .removeBuffer = s._secondUpdateRemoveBuffer,
          .insertBuffer = s._secondUpdateInsertBuffer};
}
PhaseSets<IFixedUpdatable> FixedUpdateSets() {
  Sets& s = State();
  return {.members = s._fixedUpdatables,
          .removeBuffer = s._fixedUpdateRemoveBuffer,
          .insertBuffer = s._fixedUpdateInsertBuffer};
}
PhaseSets<ILateUpdatable> LateUpdateSets() {
  Sets& s = State();
  return {.members = s._lateUpdatables,
          .removeBuffer = s._lateUpdateRemoveBuffer,
          .insertBuffer = s._lateUpdateInsertBuffer};
}

template <class T>
void Start(PhaseSets<T> sets, T* x) {
  assert(x && "registering null");
  if (!x) return;
  // Watched before the pointer is stored: the sets do not own x, and a pointer left behind after
  // its death would still be called.
  detail::Watch(x);
  AddToInsertBuffer(sets, x);
}

// The later call wins: Start then Stop before a pass leaves x only in the remove buffer, Stop then
// Start only in the insert buffer.
template <class T>
void Stop(PhaseSets<T> sets, T* x) {
  assert(x && "unregistering null");
  if (!x) return;
  detail::Watch(x);  // so a pending removal of a dying object goes with it too
  AddToRemoveBuffer(sets, x);
}

}  // namespace

// An object can be in several phases, so each is tested separately. The buffers are cleared too,
// or a queued start would bring the dead object back at the next pass.
void detail::ForgetUpdatables(const Watched& dead) {
  if (dead.update) Forget(UpdateSets(), dead.update);
  if (dead.second) Forget(SecondUpdateSets(), dead.second);
  if (dead.fixed) Forget(FixedUpdateSets(), dead.fixed);
  if (dead.late) Forget(LateUpdateSets(), dead.late);
}

// Each call hands the scene three new routines over the same sets, which is why it must run only
// once.
void UpdateSystem::Init() {
  State();
  host::Scene& scene = host::Scene::Current();
  scene.StartPhaseRoutine(host::DispatchPhase::Update, DoUpdate());
  scene.StartPhaseRoutine(host::DispatchPhase::FixedUpdate, DoFixedUpdate());
  scene.StartPhaseRoutine(host::DispatchPhase::LateUpdate, DoLateUpdate());
}

void UpdateSystem::StartUpdate(IUpdatable* x) { Start(UpdateSets(), x); }
void UpdateSystem::StopUpdate(IUpdatable* x) { Stop(UpdateSets(), x); }
void UpdateSystem::StartSecondUpdate(ISecondUpdatable* x) { Start(SecondUpdateSets(), x); }
void UpdateSystem::StopSecondUpdate(ISecondUpdatable* x) { Stop(SecondUpdateSets(), x); }
void UpdateSystem::StartFixedUpdate(IFixedUpdatable* x) { Start(FixedUpdateSets(), x); }
void UpdateSystem::StopFixedUpdate(IFixedUpdatable* x) { Stop(FixedUpdateSets(), x); }
void UpdateSystem::StartLateUpdate(ILateUpdatable* x) { Start(LateUpdateSets(), x); }
void UpdateSystem::StopLateUpdate(ILateUpdatable* x) { Stop(LateUpdateSets(), x); }

// Uses deltaTime as given: TimeScale and _timeTotal are handled in DoUpdate, which calls RunPass
// directly.
void UpdateSystem::DoUpdateLogic(ObjectSet<IUpdatable>& updatables, ObjectSet<IUpdatable>& removeBuffer,
                                 ObjectSet<IUpdatable>& insertBuffer, float deltaTime) {
  detail::RunPass<IUpdatable, &IUpdatable::OnSystemUpdate>(
      {.members = updatables, .removeBuffer = removeBuffer, .insertBuffer = insertBuffer}, deltaTime, kUpdatePrefix);
}

void UpdateSystem::DoSecondUpdateLogic(ObjectSet<ISecondUpdatable>& updatables,
                                       ObjectSet<ISecondUpdatable>& removeBuffer,
                                       ObjectSet<ISecondUpdatable>& insertBuffer, float deltaTime) {
  detail::RunPass<ISecondUpdatable, &ISecondUpdatable::OnSystemSecondUpdate>(
      {.members = updatables, .removeBuffer = removeBuffer, .insertBuffer = insertBuffer}, deltaTime, kUpdatePrefix);
}

host::Routine UpdateSystem::DoUpdate() {
  const PhaseSets<IUpdatable> update = UpdateSets();
  const PhaseSets<ISecondUpdatable> second = SecondUpdateSets();
  for (;;) {
    // Computed once for both passes, so a callback that changes TimeScale does not split the
    // frame. A delta of 0.02 at TimeScale 0.5 gives both passes 0.01.
    const float d = host::Time::deltaTime() * TimeScale;
    // Added before the passes, so callbacks reading TimeTotal see this frame included.
    _timeTotal += d;
    detail::RunPass<IUpdatable, &IUpdatable::OnSystemUpdate>(update, d, kUpdatePrefix);
    // Applies its buffers only now, so a StartSecondUpdate made during the update pass above takes
    // effect in this same frame.
    detail::RunPass<ISecondUpdatable, &ISecondUpdatable::OnSystemSecondUpdate>(second, d, kUpdatePrefix);
    co_await host::NextFrame();
  }
}

host::Routine UpdateSystem::DoFixedUpdate() {
  const PhaseSets<IFixedUpdatable> fixed = FixedUpdateSets();
  for (;;) {
    // A TimeScale of 0 does not skip the pass: members are still called, with a delta of 0. Fixed
    // steps do not count towards _timeTotal.
    const float d = host::Time::fixedDeltaTime() * TimeScale;
    detail::RunPass<IFixedUpdatable, &IFixedUpdatable::OnSystemFixedUpdate>(fixed, d, kFixedUpdatePrefix);
    co_await host::NextFrame();
  }
}

host::Routine UpdateSystem::DoLateUpdate() {
  const PhaseSets<ILateUpdatable> late = LateUpdateSets();
  for (;;) {
    // Reads TimeScale afresh, so a change made by an earlier callback in the frame already applies
    // here.
    const float d = host::Time::deltaTime() * TimeScale;
    detail::RunPass<ILateUpdatable, &ILateUpdatable::OnSystemLateUpdate>(late, d, kLateUpdatePrefix);
    co_await host::NextFrame();
  }
}

}  // namespace UpdateSys
