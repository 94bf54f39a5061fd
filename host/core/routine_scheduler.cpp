/*
 * Runs coroutines in two lists: owned routines, resumed according to what they wait for, and phase
 * routines, resumed on each pass of their phase. Every step goes through Resume, which runs the
 * body to its next suspension and then ends it or records its new wait. An ended routine leaves an
 * empty slot, so indices hold during a pass until Compact removes it. Counts per owner and per
 * kind of wait let stops and passes skip the search when nothing matches.
 */
#include "host/core/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/time.h"

namespace host {
namespace {

std::string FailureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

RoutineScheduler::OwnerCount* RoutineScheduler::CountOf(ObjectId owner) {
  if (owner.index >= owners_.size()) return nullptr;
  OwnerCount& entry = owners_[owner.index];
  // Object slots are reused, so the generation must match: a routine of generation 3 never touches
  // the count kept for generation 4.
  return entry.generation == owner.generation ? &entry : nullptr;
}

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  Slot slot;
  slot.handle = h;
  slot.owner = owner;
  slot.id = ++lastId_;
  slot.waitFrame = Time::frameCount();
  routines_.push_back(slot);
  if (owner.index >= owners_.size()) owners_.resize(owner.index + 1);
  OwnerCount& count = owners_[owner.index];
  // The entry belongs to an earlier object in this slot, so counting restarts at zero.
  if (count.generation != owner.generation) count = {owner.generation, 0};
  ++count.count;
  Resume(routines_, routines_.size() - 1);  // runs now up to its first wait
  // The routine may already have finished during Resume, in which case this handle is stale from
  // the start.
  return RoutineHandle{slot.id};
}

void RoutineScheduler::StartPhaseRoutine(DispatchPhase phase, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  Slot slot;
  slot.handle = h;
  slot.id = ++lastId_;
  slot.phase = phase;
  slot.phaseRoutine = true;
  slot.waitFrame = Time::frameCount();
  // Only queued here; the body first runs when RunPhase reaches its phase.
  phaseRoutines_.push_back(slot);
}

// Takes a list and an index instead of a slot reference, because the body may start routines and
// reallocate the vector.
void RoutineScheduler::Resume(std::vector<Slot>& list, std::size_t index) {
  {
    Slot& slot = list[index];
    // A running routine is waiting for nothing, so it leaves the count before it resumes.
    if (slot.counted != RoutineWait::None) --waiting_[static_cast<int>(slot.counted)];
    slot.counted = RoutineWait::None;
    slot.running = true;
    slot.handle.promise().wait = RoutineWait::None;
    slot.handle.resume();
  }
  Slot& slot = list[index];  // the vector may have grown while it ran
  slot.running = false;
  auto& promise = slot.handle.promise();
  if (promise.failure) {
    // The exception stops here: it is logged and ends this routine alone, and the pass goes on.
    Log::Error("[Routine] Unhandled ex:: " + FailureText(promise.failure) + " Stack: ");
    slot.stopped = true;
  }
  if (slot.stopped || slot.handle.done()) {
    End(slot);
    return;
  }
  slot.waitFrame = Time::frameCount();
  // A two-second wait begun at time 5.0 falls due at 7.0.
  if (promise.wait == RoutineWait::Seconds) slot.resumeAt = Time::time() + promise.seconds;
  if (!slot.phaseRoutine && promise.wait != RoutineWait::None) {
    slot.counted = promise.wait;
    ++waiting_[static_cast<int>(slot.counted)];
  }
}

void RoutineScheduler::End(Slot& slot) {
  if (slot.counted != RoutineWait::None) --waiting_[static_cast<int>(slot.counted)];
  slot.counted = RoutineWait::None;
  slot.handle.destroy();
  // The empty handle marks the slot as dead for later passes and for Compact.
  slot.handle = {};
  dirty_ = true;
  if (slot.phaseRoutine) return;
  if (OwnerCount* count = CountOf(slot.owner); count && count->count > 0) --count->count;
}

void RoutineScheduler::StopSlot(Slot& slot) {
  // Destroying a coroutine that is not suspended is undefined, so one that stops itself is only
  // flagged and Resume ends it afterwards.
  if (slot.running)
    slot.stopped = true;  // it is on the stack: finish it when it suspends
  else
    End(slot);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (handle.IsNull()) return;
  // Binary search works because ids only grow, new slots go at the back and Compact keeps their
  // order.
  auto it = std::lower_bound(routines_.begin(), routines_.end(), handle.id,
                             [](const Slot& slot, std::uint64_t id) { return slot.id < id; });
  if (it == routines_.end() || it->id != handle.id || !it->handle) return;
  StopSlot(*it);
}

void RoutineScheduler::StopAllOf(ObjectId owner) {
  const OwnerCount* count = CountOf(owner);
  if (!count || count->count == 0) return;  // most own none: no search
  for (Slot& slot : routines_)
    if (slot.handle && slot.owner == owner) StopSlot(slot);
}

void RoutineScheduler::ResumeWaiting(RoutineWait kind) {
  if (waiting_[static_cast<int>(kind)] == 0) return;
  const long long frame = Time::frameCount();
  const double now = Time::time();
  // Fixed before the loop, so routines started during this pass are not visited until the next
  // one.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Slot& slot = routines_[i];
    if (!slot.handle || slot.running || slot.stopped) continue;
    if (!ObjectRegistry::IsAlive(slot.owner)) {  // its owner went without stopping it
      End(slot);
      continue;
    }
    RoutineWait wait = slot.handle.promise().wait;
    if (wait != kind) continue;
    bool due = false;
    switch (kind) {
      case RoutineWait::NextFrame: due = slot.waitFrame < frame; break;
      // The frame test holds even a zero-second wait until a later frame: begun in frame 10, it
      // resumes in 11 at the earliest.
      case RoutineWait::Seconds: due = slot.waitFrame < frame && now >= slot.resumeAt; break;
      case RoutineWait::EndOfFrame: due = true; break;
      case RoutineWait::None: break;
    }
    if (due) Resume(routines_, i);
  }
}

void RoutineScheduler::RunPhase(DispatchPhase phase) {
  const std::size_t n = phaseRoutines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Slot& slot = phaseRoutines_[i];
    // The kind of wait is not consulted: any suspended routine of this phase takes one step per
    // pass.
    if (slot.handle && slot.phase == phase && !slot.running) Resume(phaseRoutines_, i);
  }
}

// Must not be called from inside a routine, since erasing slots would shift the index Resume still
// holds.
void RoutineScheduler::Compact() {
  if (!dirty_) return;
  for (std::vector<Slot>* list : {&routines_, &phaseRoutines_})
    std::erase_if(*list, [](const Slot& s) { return !s.handle; });
  dirty_ = false;
}

// Ids keep counting after a clear, so a handle from before it cannot match a routine started
// later.
void RoutineScheduler::Clear() {
  for (std::vector<Slot>* list : {&routines_, &phaseRoutines_}) {
    for (Slot& slot : *list)
      if (slot.handle) slot.handle.destroy();
    list->clear();
  }
  owners_.clear();
  std::fill(std::begin(waiting_), std::end(waiting_), 0u);
}

}  // namespace host
