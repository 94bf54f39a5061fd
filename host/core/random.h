// Random: the run's one seeded generator. Integer ranges exclude the maximum, float ranges
// include both ends. Its own arithmetic (no std distributions) keeps a seed's game the same
// on every standard library.
#pragma once

#include <cstdint>

#include "host/math/types.h"

namespace host {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  static std::uint64_t CurrentSeed();

  /// A uniform integer in [min, max); min when max <= min.
  static int Range(int min, int max);
  /// A uniform float in [min, max], both ends reachable.
  static float Range(float min, float max);
  /// A uniform float in [0, 1].
  static float Value();
  /// A uniform point on the unit sphere.
  static Vec3 OnUnitSphere();

  /// Raw 32 random bits.
  static std::uint32_t Next();
};

}  // namespace host
