// The game's counters (coins, level numbers, counts) are plain 32-bit integers with no bounds.
// They wrap around at the ends of the range instead of being undefined behaviour, so a
// hand-edited progress file at the top of the range cannot break the program.
#pragma once

#include <cstdint>

constexpr int WrappingAdd(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
