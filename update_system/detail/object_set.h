// ObjectSet<T>: the dispatch's set of objects, keyed by identity and walked in insertion order
// so every run of the game calls its objects in the same order. Non-owning. Add, Remove and
// Contains are constant time. Remove leaves a hole in place, so a walk in progress never
// shifts under its cursor: an object removed before the walk reaches it is simply skipped.
// Holes are squeezed out (order kept) only outside walks and only once they are a large share,
// so in steady state nothing here allocates or moves.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "update_system/detail/flat_map.h"

namespace UpdateSys {

template <class T>
class ObjectSet {
 public:
  /// Adds x at the end of the order; false if it was already present (it keeps its place).
  bool Add(T* x) {
    assert(x && "null is the hole marker");
    if (Contains(x)) return false;
    if (walks_ == 0 && holes_ >= kMinHolesToSqueeze && holes_ * 2 > slots_.size()) Squeeze();
    index_.FindOrInsert(x) = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(x);
    return true;
  }

  /// Removes x; false if it was absent.
  bool Remove(T* x) {
    const std::uint32_t* index = index_.Find(x);
    if (!index) return false;
    slots_[*index] = nullptr;
    ++holes_;
    index_.Erase(x);
    return true;
  }

  bool Contains(T* x) const { return index_.Find(x) != nullptr; }
  std::size_t size() const { return slots_.size() - holes_; }
  bool empty() const { return size() == 0; }

  /// Empties the set, keeping its memory.
  void Clear() {
    if (slots_.empty()) return;
    for (T* x : slots_)
      if (x) index_.Erase(x);
    slots_.clear();
    holes_ = 0;
  }

  /// Squeezes holes out if they are a large share and no walk is running.
  void Tidy() {
    if (walks_ == 0 && holes_ * 4 > slots_.size()) Squeeze();
  }

  // Walking: slot i holds an object or null (a hole). Keep a Walk alive around any walk that
  // runs foreign code, so nothing the code triggers can move the slots.
  std::size_t SlotCount() const { return slots_.size(); }
  T* SlotAt(std::size_t i) const { return slots_[i]; }
  /// The slots themselves, for a loop that calls no foreign code (which could move them).
  T* const* Slots() const { return slots_.data(); }

  class Walk {
   public:
    explicit Walk(ObjectSet& set) : set_(set) { ++set_.walks_; }
    ~Walk() { --set_.walks_; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    ObjectSet& set_;
  };

  /// Calls f(x) for each object, in order.
  template <class F>
  void ForEach(F&& f) const {
    for (T* x : slots_)
      if (x) f(x);
  }

 private:
  static constexpr std::size_t kMinHolesToSqueeze = 16;

  void Squeeze() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      T* x = slots_[i];
      if (!x) continue;
      if (out != i) {
        slots_[out] = x;
        *index_.Find(x) = static_cast<std::uint32_t>(out);
      }
      ++out;
    }
    slots_.resize(out);
    holes_ = 0;
  }

  std::vector<T*> slots_;
  detail::FlatMap<const T*, std::uint32_t> index_;
  std::size_t holes_ = 0;
  int walks_ = 0;
};

}  // namespace UpdateSys
