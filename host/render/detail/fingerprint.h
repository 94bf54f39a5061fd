// Fingerprint: a 64-bit hash of what a frame draws, so a frontend can skip drawing a picture
// that is the same as the one already on screen. Word-at-a-time mixing: fast enough to run
// over every vertex of a frame, and never allocates. Only types without padding bytes may go
// in whole (their users check the size); structs with padding go in field by field.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace host::detail {

class Fingerprint {
 public:
  void AddBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      Mix(word);
    }
    std::uint64_t tail = 0;
    if (size > i) std::memcpy(&tail, bytes + i, size - i);
    Mix(tail ^ (static_cast<std::uint64_t>(size) << 56));
  }

  template <typename T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "hashed as its bytes");
    AddBytes(&value, sizeof value);
  }

  template <typename T>
  void AddArray(const T* items, std::size_t count) {
    Add(count);
    AddBytes(items, count * sizeof(T));
  }

  template <typename T>
  void Add(const std::vector<T>& items) {
    AddArray(items.data(), items.size());
  }

  std::uint64_t value() const { return hash_; }

 private:
  void Mix(std::uint64_t word) {
    hash_ ^= word;
    hash_ *= 0x9E3779B97F4A7C15ull;
    hash_ ^= hash_ >> 29;
  }

  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace host::detail
