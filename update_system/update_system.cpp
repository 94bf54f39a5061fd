#include "update_system/update_system.h"

#include <cassert>

#include "host/core/scene.h"
#include "host/core/time.h"
#include "update_system/detail/destroy_watch.h"
#include "update_system/detail/phase_pass.h"

namespace UpdateSys {
namespace {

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

Sets& State() {
  // Lives for the run and is never freed: host objects dying during static destruction at
  // exit still reach the destroy watch, which reaches these sets.
  static Sets& sets = *new Sets;
  return sets;
}

template <class T>
void Start(T* x, ObjectSet<T>& insertBuffer, ObjectSet<T>& removeBuffer) {
  assert(x && "registering null");
  if (!x) return;
  detail::Watch(x);
  insertBuffer.Add(x);
  removeBuffer.Remove(x);
}

template <class T>
void Stop(T* x, ObjectSet<T>& insertBuffer, ObjectSet<T>& removeBuffer) {
  assert(x && "unregistering null");
  if (!x) return;
  detail::Watch(x);  // so a pending removal of a dying object goes with it too
  removeBuffer.Add(x);
  insertBuffer.Remove(x);
}

template <class T>
void Forget(T* x, ObjectSet<T>& set, ObjectSet<T>& insertBuffer, ObjectSet<T>& removeBuffer) {
  if (!x) return;
  set.Remove(x);
  insertBuffer.Remove(x);
  removeBuffer.Remove(x);
}

}  // namespace

void detail::ForgetUpdatables(const Watched& dead) {
  Sets& s = State();
  Forget(dead.update, s._updatables, s._updateInsertBuffer, s._updateRemoveBuffer);
  Forget(dead.second, s._secondUpdatables, s._secondUpdateInsertBuffer, s._secondUpdateRemoveBuffer);
  Forget(dead.fixed, s._fixedUpdatables, s._fixedUpdateInsertBuffer, s._fixedUpdateRemoveBuffer);
  Forget(dead.late, s._lateUpdatables, s._lateUpdateInsertBuffer, s._lateUpdateRemoveBuffer);
}

void UpdateSystem::Init() {
  State();
  host::Scene& scene = host::Scene::Current();
  scene.StartPhaseRoutine(host::DispatchPhase::Update, DoUpdate());
  scene.StartPhaseRoutine(host::DispatchPhase::FixedUpdate, DoFixedUpdate());
  scene.StartPhaseRoutine(host::DispatchPhase::LateUpdate, DoLateUpdate());
}

void UpdateSystem::StartUpdate(IUpdatable* x) {
  Start(x, State()._updateInsertBuffer, State()._updateRemoveBuffer);
}
void UpdateSystem::StopUpdate(IUpdatable* x) {
  Stop(x, State()._updateInsertBuffer, State()._updateRemoveBuffer);
}
void UpdateSystem::StartSecondUpdate(ISecondUpdatable* x) {
  Start(x, State()._secondUpdateInsertBuffer, State()._secondUpdateRemoveBuffer);
}
void UpdateSystem::StopSecondUpdate(ISecondUpdatable* x) {
  Stop(x, State()._secondUpdateInsertBuffer, State()._secondUpdateRemoveBuffer);
}
void UpdateSystem::StartFixedUpdate(IFixedUpdatable* x) {
  Start(x, State()._fixedUpdateInsertBuffer, State()._fixedUpdateRemoveBuffer);
}
void UpdateSystem::StopFixedUpdate(IFixedUpdatable* x) {
  Stop(x, State()._fixedUpdateInsertBuffer, State()._fixedUpdateRemoveBuffer);
}
void UpdateSystem::StartLateUpdate(ILateUpdatable* x) {
  Start(x, State()._lateUpdateInsertBuffer, State()._lateUpdateRemoveBuffer);
}
void UpdateSystem::StopLateUpdate(ILateUpdatable* x) {
  Stop(x, State()._lateUpdateInsertBuffer, State()._lateUpdateRemoveBuffer);
}

void UpdateSystem::DoUpdateLogic(ObjectSet<IUpdatable>& updatables, ObjectSet<IUpdatable>& removeBuffer,
                                 ObjectSet<IUpdatable>& insertBuffer, float deltaTime) {
  detail::RunPass<IUpdatable, &IUpdatable::OnSystemUpdate>(updatables, removeBuffer, insertBuffer, deltaTime,
                                                           kUpdatePrefix);
}

void UpdateSystem::DoSecondUpdateLogic(ObjectSet<ISecondUpdatable>& updatables,
                                       ObjectSet<ISecondUpdatable>& removeBuffer,
                                       ObjectSet<ISecondUpdatable>& insertBuffer, float deltaTime) {
  detail::RunPass<ISecondUpdatable, &ISecondUpdatable::OnSystemSecondUpdate>(updatables, removeBuffer, insertBuffer,
                                                                             deltaTime, kUpdatePrefix);
}

host::Routine UpdateSystem::DoUpdate() {
  Sets& s = State();
  for (;;) {
    const float d = host::Time::deltaTime() * TimeScale;
    _timeTotal += d;
    DoUpdateLogic(s._updatables, s._updateRemoveBuffer, s._updateInsertBuffer, d);
    DoSecondUpdateLogic(s._secondUpdatables, s._secondUpdateRemoveBuffer, s._secondUpdateInsertBuffer, d);
    co_await host::NextFrame();
  }
}

host::Routine UpdateSystem::DoFixedUpdate() {
  Sets& s = State();
  for (;;) {
    const float d = host::Time::fixedDeltaTime() * TimeScale;
    detail::RunPass<IFixedUpdatable, &IFixedUpdatable::OnSystemFixedUpdate>(
        s._fixedUpdatables, s._fixedUpdateRemoveBuffer, s._fixedUpdateInsertBuffer, d, kFixedUpdatePrefix);
    co_await host::NextFrame();
  }
}

host::Routine UpdateSystem::DoLateUpdate() {
  Sets& s = State();
  for (;;) {
    const float d = host::Time::deltaTime() * TimeScale;
    detail::RunPass<ILateUpdatable, &ILateUpdatable::OnSystemLateUpdate>(
        s._lateUpdatables, s._lateUpdateRemoveBuffer, s._lateUpdateInsertBuffer, d, kLateUpdatePrefix);
    co_await host::NextFrame();
  }
}

}  // namespace UpdateSys
