// ObjectId: a weak name for any host object, index + generation. Zero generation is null;
// a destroyed object's slot keeps counting generations, so a stale id never finds the new
// tenant of its slot.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>

namespace host {

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  constexpr bool IsNull() const { return generation == 0; }
  constexpr auto operator<=>(const ObjectId&) const = default;
};

}  // namespace host

template <>
struct std::hash<host::ObjectId> {
  std::size_t operator()(const host::ObjectId& id) const noexcept {
    const std::uint64_t key = (static_cast<std::uint64_t>(id.generation) << 32) ^ id.index;
    // Where size_t has 32 bits (the browser build) the generation is folded in, not shifted out.
    if constexpr (sizeof(std::size_t) >= sizeof(std::uint64_t))
      return static_cast<std::size_t>(key);
    else
      return static_cast<std::size_t>(key ^ (key >> 32));
  }
};
