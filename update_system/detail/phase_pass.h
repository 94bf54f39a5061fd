// Phase pass (internal): the three steps every buffered phase runs once per pass.
#pragma once

#include <string_view>

#include "update_system/detail/failure_log.h"
#include "update_system/detail/phase_sets.h"

namespace UpdateSys::detail {

/// Steps 1 and 2 of a pass: apply the buffers, removals first. Unguarded: no foreign code.
template <class T>
void ApplyBuffers(PhaseSets<T> sets) {
  if (!sets.removeBuffer.empty()) {
    sets.removeBuffer.ForEach([&](T* x) { sets.members.Remove(x); });
    sets.removeBuffer.Clear();
    sets.members.Tidy();
  }
  if (!sets.insertBuffer.empty()) {
    sets.insertBuffer.ForEach([&](T* x) { sets.members.Add(x); });
    sets.insertBuffer.Clear();
  }
}

/// A throwing callback counts as a stop call for its phase, unless the object died in it (its
/// slot is then a hole: a walk never refills a slot).
template <class T>
[[gnu::cold, gnu::noinline]] void DropFailed(PhaseSets<T> sets, std::size_t slot, std::string_view prefix) {
  LogFailure(prefix);
  T* x = sets.members.SlotAt(slot);
  if (!x) return;
  AddToRemoveBuffer(sets, x);
}

/// Calls each(x, slot) on each member, in order, each guarded: a callback
/// that throws is dropped (DropFailed) and the walk goes on with the next. The guard sits
/// outside the loop, entered again only after a failure, so the loop itself pays nothing.
/// skip(set, i, count) first passes over members that need no call, returning the first slot
/// from i that does (or count); it must call no foreign code.
template <class T, class Skip, class Each>
void GuardedWalk(PhaseSets<T> sets, std::string_view prefix, Skip&& skip, Each&& each) {
  ObjectSet<T>& set = sets.members;
  typename ObjectSet<T>::Walk walk(set);
  const std::size_t count = set.SlotCount();
  std::size_t i = 0;
  for (;;) {
    try {
      for (; (i = skip(set, i, count)) < count; ++i) {
        T* x = set.SlotAt(i);
        if (!x) continue;  // removed, or destroyed earlier in this pass
        each(*x, i);
      }
      return;
    } catch (...) {
      DropFailed(sets, i, prefix);
      ++i;
    }
  }
}

template <class T, class Each>
void GuardedWalk(PhaseSets<T> sets, std::string_view prefix, Each&& each) {
  GuardedWalk(
      sets, prefix, [](const ObjectSet<T>&, std::size_t i, std::size_t) { return i; }, each);
}

/// A whole pass: buffers, then Callback(deltaTime) on each member in order, each guarded.
template <class T, void (T::*Callback)(float)>
void RunPass(PhaseSets<T> sets, float deltaTime, std::string_view prefix) {
  ApplyBuffers(sets);
  GuardedWalk(sets, prefix, [deltaTime](T& x, std::size_t) { (x.*Callback)(deltaTime); });
}

}  // namespace UpdateSys::detail
