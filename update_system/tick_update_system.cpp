#include "update_system/tick_update_system.h"

#include <cassert>

#include "host/core/random.h"
#include "host/core/scene.h"
#include "host/core/time.h"
#include "update_system/detail/destroy_watch.h"
#include "update_system/detail/failure_log.h"
#include "update_system/detail/phase_pass.h"

namespace UpdateSys {
namespace {

constexpr const char* kTickPrefix = "[Update] Unhandled ex:: ";

struct Sets {
  ObjectSet<ITickUpdatable> _tickables;
  ObjectSet<ITickUpdatable> _insertBuffer;
  ObjectSet<ITickUpdatable> _removeBuffer;
};

Sets& State() {
  static Sets& sets = *new Sets;  // never freed, as UpdateSystem's sets
  return sets;
}

detail::PhaseSets<ITickUpdatable> TickSets() {
  Sets& s = State();
  return {.members = s._tickables, .removeBuffer = s._removeBuffer, .insertBuffer = s._insertBuffer};
}

// An object whose countdown ran out: its tick, then the countdown restarts. Throws or returns;
// the caller guards. The countdown is not rewritten if the object died in its tick or its
// rate could not be read.
[[gnu::noinline]] void Tick(ITickUpdatable& x, float dt, ObjectSet<ITickUpdatable>& tickables, std::size_t slot) {
  x.OnSystemTickUpdate(dt);
  if (tickables.SlotAt(slot) != &x) return;  // destroyed inside its own tick
  const float t = x.UpdateTickRate() +
                  host::Random::Range(TickUpdateSystem::DistributionMinRange, TickUpdateSystem::DistributionMaxRange);
  x.TimeBeforeTickUpdate(t);
}

// One object's countdown for this frame: inline, and no call unless it is due.
inline void CountDown(ITickUpdatable& x, float dt, ObjectSet<ITickUpdatable>& tickables, std::size_t slot) {
  const float t = x.TimeBeforeTickUpdate() - dt;
  if (t > 0.0f) [[likely]] {
    x.TimeBeforeTickUpdate(t);
    return;
  }
  Tick(x, dt, tickables, slot);
}

// Counts down every object from slot i that is not due, in a loop of its own that calls
// nothing (so the slots and the frame time stay in registers); stops at the first one due.
struct SkipNotDue {
  float dt;
  std::size_t operator()(const ObjectSet<ITickUpdatable>& set, std::size_t i, std::size_t count) const {
    ITickUpdatable* const* slots = set.Slots();
    for (; i < count; ++i) {
      ITickUpdatable* x = slots[i];
      if (!x) continue;
      const float t = x->TimeBeforeTickUpdate() - dt;
      if (!(t > 0.0f)) [[unlikely]]
        break;
      x->TimeBeforeTickUpdate(t);
    }
    return i;
  }
};

}  // namespace

void detail::ForgetTickable(ITickUpdatable* dead) { Forget(TickSets(), dead); }

void TickUpdateSystem::Init() {
  State();
  host::Scene::Current().StartPhaseRoutine(host::DispatchPhase::Update, DoUpdate());
}

void TickUpdateSystem::StartTickUpdate(ITickUpdatable* x) {
  assert(x && "registering null");
  if (!x) return;
  detail::Watch(x);
  detail::AddToInsertBuffer(TickSets(), x);
}

void TickUpdateSystem::StopTickUpdate(ITickUpdatable* x) {
  assert(x && "unregistering null");
  if (!x) return;
  detail::Watch(x);
  detail::AddToRemoveBuffer(TickSets(), x);
}

host::Routine TickUpdateSystem::DoUpdate() {
  const detail::PhaseSets<ITickUpdatable> sets = TickSets();
  for (;;) {
    detail::ApplyBuffers(sets);
    const float dt = host::Time::deltaTime();
    // The set itself, not the structure naming it: the walk reads it after every callback.
    ObjectSet<ITickUpdatable>& tickables = sets.members;
    detail::GuardedWalk(sets, kTickPrefix, SkipNotDue{dt},
                        [dt, &tickables](ITickUpdatable& x, std::size_t slot) { CountDown(x, dt, tickables, slot); });
    co_await host::NextFrame();
  }
}

}  // namespace UpdateSys
