// FlatMap: an open-addressing hash map (linear probing, backward-shift erase) for the
// dispatch's identity lookups. Keys are pointers or host ObjectIds; a value-initialised key
// (nullptr, the null id) marks an empty slot and is never stored. Once grown, inserting and
// erasing allocate nothing, which keeps registration churn (pooled objects) allocation-free.
// Lookup order never leaks out: whatever walks the dispatch walks an ordered vector instead.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/core/object_id.h"

namespace UpdateSys::detail {

inline std::uint64_t MixBits(std::uint64_t h) {
  // The murmur3 finaliser: pointers share their low and high bits, this spreads them.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

inline std::uint64_t KeyBits(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
inline std::uint64_t KeyBits(host::ObjectId id) { return (static_cast<std::uint64_t>(id.generation) << 32) | id.index; }

template <class Key, class Value>
class FlatMap {
 public:
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  Value* Find(const Key& key) {
    if (count_ == 0) return nullptr;
    for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.key == key) return &s.value;
      if (s.key == Key{}) return nullptr;
    }
  }
  const Value* Find(const Key& key) const { return const_cast<FlatMap*>(this)->Find(key); }

  /// The value for key, default-made if it was absent; inserted tells which.
  Value& FindOrInsert(const Key& key, bool* inserted = nullptr) {
    assert(!(key == Key{}) && "the empty key marks free slots");
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    std::size_t i = Home(key);
    for (;; i = (i + 1) & mask_) {
      if (slots_[i].key == key) {
        if (inserted) *inserted = false;
        return slots_[i].value;
      }
      if (slots_[i].key == Key{}) break;
    }
    slots_[i].key = key;
    slots_[i].value = Value{};
    ++count_;
    if (inserted) *inserted = true;
    return slots_[i].value;
  }

  bool Erase(const Key& key) {
    if (count_ == 0) return false;
    std::size_t hole = Home(key);
    for (;; hole = (hole + 1) & mask_) {
      if (slots_[hole].key == key) break;
      if (slots_[hole].key == Key{}) return false;
    }
    // Pull later members of the probe run back so no lookup meets a gap before its key.
    for (std::size_t j = (hole + 1) & mask_; !(slots_[j].key == Key{}); j = (j + 1) & mask_) {
      const std::size_t home = Home(slots_[j].key);
      if (((j - home) & mask_) >= ((j - hole) & mask_)) {
        slots_[hole] = slots_[j];
        hole = j;
      }
    }
    slots_[hole] = Slot{};
    --count_;
    return true;
  }

  /// Forgets every key but keeps the table's memory.
  void Clear() {
    if (count_ == 0) return;
    for (Slot& s : slots_) s = Slot{};
    count_ = 0;
  }

 private:
  struct Slot {
    Key key{};
    Value value{};
  };

  std::size_t Home(const Key& key) const { return static_cast<std::size_t>(MixBits(KeyBits(key))) & mask_; }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (const Slot& s : old)
      if (!(s.key == Key{})) FindOrInsert(s.key) = s.value;
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace UpdateSys::detail
