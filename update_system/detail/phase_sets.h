// PhaseSets (internal): the three sets of one dispatch phase. They always travel together, in
// this order, so no call can hand one where another is wanted: the members, the removals
// waiting for the next pass, the insertions waiting for it. It names sets kept elsewhere.
#pragma once

#include "update_system/detail/object_set.h"

namespace UpdateSys::detail {

template <class T>
struct PhaseSets {
  ObjectSet<T>& members;
  ObjectSet<T>& removeBuffer;
  ObjectSet<T>& insertBuffer;
};

/// A start call: pending insert, or still a member.
template <class T>
void AddToInsertBuffer(PhaseSets<T> sets, T* x) {
  sets.insertBuffer.Add(x);
  sets.removeBuffer.Remove(x);
}

/// A stop call (or a failed callback): pending removal, or a pending insert cancelled.
template <class T>
void AddToRemoveBuffer(PhaseSets<T> sets, T* x) {
  sets.removeBuffer.Add(x);
  sets.insertBuffer.Remove(x);
}

/// A destroyed object leaves all three at once.
template <class T>
void Forget(PhaseSets<T> sets, T* x) {
  sets.members.Remove(x);
  sets.insertBuffer.Remove(x);
  sets.removeBuffer.Remove(x);
}

}  // namespace UpdateSys::detail
