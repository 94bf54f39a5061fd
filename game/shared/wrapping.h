// The game's counters (coins, level numbers, counts) are plain 32-bit integers with no bounds.
// Amounts wrap around at the ends of the range instead of being undefined behaviour, so a
// hand-edited progress file at the top of the range cannot break the program. The level
// number is the exception: it stops at the top (see NextLevelNumber).
#pragma once

#include <cstdint>
#include <limits>

namespace game {

constexpr int WrappingAdd(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

/// The highest level number: its one-based stored form, number + 1, still fits in 32 bits.
inline constexpr int kLastLevelNumber = std::numeric_limits<int>::max() - 1;

/// The level number after a win. It stays at kLastLevelNumber instead of wrapping: a negative
/// number would replay the first level on every win and save a "Level" below 1, which the next
/// start reads as a fresh game.
constexpr int NextLevelNumber(int levelNumber) {
  return levelNumber < kLastLevelNumber ? levelNumber + 1 : levelNumber;
}

}  // namespace game
