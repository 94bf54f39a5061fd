// Phase pass (internal): the three steps every buffered phase runs once per pass.
#pragma once

#include <string_view>

#include "update_system/detail/failure_log.h"
#include "update_system/detail/object_set.h"

namespace UpdateSys::detail {

/// Steps 1 and 2 of a pass: apply the buffers, removals first. Unguarded: no foreign code.
template <class T>
void ApplyBuffers(ObjectSet<T>& set, ObjectSet<T>& removeBuffer, ObjectSet<T>& insertBuffer) {
  if (!removeBuffer.empty()) {
    removeBuffer.ForEach([&](T* x) { set.Remove(x); });
    removeBuffer.Clear();
    set.Tidy();
  }
  if (!insertBuffer.empty()) {
    insertBuffer.ForEach([&](T* x) { set.Add(x); });
    insertBuffer.Clear();
  }
}

/// A throwing callback counts as a stop call for its phase, unless the object died in it (its
/// slot is then a hole: a walk never refills a slot).
template <class T>
[[gnu::cold, gnu::noinline]] void DropFailed(ObjectSet<T>& set, std::size_t slot, ObjectSet<T>& removeBuffer,
                                           ObjectSet<T>& insertBuffer, std::string_view prefix) {
  LogFailure(prefix);
  T* x = set.SlotAt(slot);
  if (!x) return;
  removeBuffer.Add(x);
  insertBuffer.Remove(x);
}

/// Calls each(x, slot) on each member from slot `from` on, in order, each guarded: a callback
/// that throws is dropped (DropFailed) and the walk goes on with the next. The guard sits
/// outside the loop, entered again only after a failure, so the loop itself pays nothing.
template <class T, class Each>
void GuardedWalk(ObjectSet<T>& set, ObjectSet<T>& removeBuffer, ObjectSet<T>& insertBuffer, std::string_view prefix,
                 Each&& each) {
  typename ObjectSet<T>::Walk walk(set);
  const std::size_t count = set.SlotCount();
  std::size_t i = 0;
  for (;;) {
    try {
      for (; i < count; ++i) {
        T* x = set.SlotAt(i);
        if (!x) continue;  // removed, or destroyed earlier in this pass
        each(*x, i);
      }
      return;
    } catch (...) {
      DropFailed(set, i, removeBuffer, insertBuffer, prefix);
      ++i;
    }
  }
}

/// A whole pass: buffers, then Callback(deltaTime) on each member in order, each guarded.
template <class T, void (T::*Callback)(float)>
void RunPass(ObjectSet<T>& set, ObjectSet<T>& removeBuffer, ObjectSet<T>& insertBuffer, float deltaTime,
             std::string_view prefix) {
  ApplyBuffers(set, removeBuffer, insertBuffer);
  GuardedWalk(set, removeBuffer, insertBuffer, prefix, [deltaTime](T& x, std::size_t) { (x.*Callback)(deltaTime); });
}

}  // namespace UpdateSys::detail
