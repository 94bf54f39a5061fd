// ActiveMap: the pool's table of handed-out objects, keyed by object identity (ObjectId).
// Entries sit in a dense array, walked in the order they were added (a removal moves the last
// entry into the hole), and an open-addressed index finds them. Both are sized when the
// stores are made or grow (Reserve), so adding and removing during play allocate nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/core/object_id.h"

namespace game::detail {

template <class Key, class Value>
class ActiveMap {
 public:
  struct Entry {
    Key* key;
    host::ObjectId id;
    Value value;
  };

  /// Room for this many entries without allocating.
  void Reserve(std::size_t entries) {
    if (entries <= entries_.capacity() && slots_.size() >= 2 * entries) return;
    entries_.reserve(entries);
    std::size_t size = 16;
    while (size < 2 * entries) size *= 2;
    slots_.assign(size, kEmpty);
    Reindex();
  }

  /// Adds the entry, or replaces the value of an existing one.
  void Set(Key* key, const host::ObjectId& id, const Value& value) {
    if (Value* existing = Find(id)) {
      *existing = value;
      return;
    }
    if (2 * (entries_.size() + 1) > slots_.size()) Reserve(entries_.size() + 1 + entries_.size() / 2);
    // Tombstones count as taken for the probes, so sweep them before the table fills.
    if (4 * (entries_.size() + 1 + tombs_) > 3 * slots_.size()) Reindex();
    const std::size_t s = FreeSlot(id);
    if (slots_[s] == kTomb) --tombs_;
    slots_[s] = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back({key, id, value});
  }

  Value* Find(const host::ObjectId& id) {
    if (slots_.empty()) return nullptr;
    for (std::size_t s = Home(id);; s = (s + 1) & (slots_.size() - 1)) {
      const std::uint32_t at = slots_[s];
      if (at == kEmpty) return nullptr;
      if (at != kTomb && entries_[at].id == id) return &entries_[at].value;
    }
  }
  bool Contains(const host::ObjectId& id) { return Find(id) != nullptr; }

  void Erase(const host::ObjectId& id) {
    if (slots_.empty()) return;
    for (std::size_t s = Home(id);; s = (s + 1) & (slots_.size() - 1)) {
      const std::uint32_t at = slots_[s];
      if (at == kEmpty) return;
      if (at == kTomb || !(entries_[at].id == id)) continue;
      slots_[s] = kTomb;
      ++tombs_;
      const std::size_t last = entries_.size() - 1;
      if (at != last) {
        entries_[at] = entries_[last];
        slots_[SlotOf(entries_[at].id)] = at;
      }
      entries_.pop_back();
      if (entries_.empty()) Clear();  // a cheap moment to sweep the tombstones
      return;
    }
  }

  void Clear() {
    entries_.clear();
    for (std::uint32_t& s : slots_) s = kEmpty;
    tombs_ = 0;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  static constexpr std::uint32_t kEmpty = 0xffffffffu;
  static constexpr std::uint32_t kTomb = 0xfffffffeu;

  // Rebuilds the index over the same slots: no allocation.
  void Reindex() {
    for (std::uint32_t& s : slots_) s = kEmpty;
    tombs_ = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) slots_[FreeSlot(entries_[i].id)] = static_cast<std::uint32_t>(i);
  }
  std::size_t Home(const host::ObjectId& id) const {
    std::uint64_t h = (static_cast<std::uint64_t>(id.index) << 32) ^ id.generation;
    h *= 0x9e3779b97f4a7c15ull;
    return static_cast<std::size_t>(h >> 32) & (slots_.size() - 1);
  }
  std::size_t FreeSlot(const host::ObjectId& id) const {
    std::size_t s = Home(id);
    while (slots_[s] != kEmpty && slots_[s] != kTomb) s = (s + 1) & (slots_.size() - 1);
    return s;
  }
  std::size_t SlotOf(const host::ObjectId& id) const {
    for (std::size_t s = Home(id);; s = (s + 1) & (slots_.size() - 1))
      if (slots_[s] != kEmpty && slots_[s] != kTomb && entries_[slots_[s]].id == id) return s;
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;
  std::size_t tombs_ = 0;
};

}  // namespace game::detail
