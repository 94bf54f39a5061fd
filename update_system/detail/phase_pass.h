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

/// A throwing callback counts as a stop call for its phase, unless the object died in it.
template <class T>
[[gnu::cold, gnu::noinline]] void DropFailed(ObjectSet<T>& set, std::size_t slot, T* x, ObjectSet<T>& removeBuffer,
                                           ObjectSet<T>& insertBuffer, std::string_view prefix) {
  LogFailure(prefix);
  if (set.SlotAt(slot) != x) return;
  removeBuffer.Add(x);
  insertBuffer.Remove(x);
}

/// A whole pass: buffers, then Callback(deltaTime) on each member in order, each guarded.
template <class T, void (T::*Callback)(float)>
void RunPass(ObjectSet<T>& set, ObjectSet<T>& removeBuffer, ObjectSet<T>& insertBuffer, float deltaTime,
             std::string_view prefix) {
  ApplyBuffers(set, removeBuffer, insertBuffer);
  typename ObjectSet<T>::Walk walk(set);
  const std::size_t count = set.SlotCount();
  for (std::size_t i = 0; i < count; ++i) {
    T* x = set.SlotAt(i);
    if (!x) continue;  // removed, or destroyed earlier in this pass
    try {
      (x->*Callback)(deltaTime);
    } catch (...) {
      DropFailed(set, i, x, removeBuffer, insertBuffer, prefix);
    }
  }
}

}  // namespace UpdateSys::detail
