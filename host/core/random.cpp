#include "host/core/random.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// PCG32 (O'Neill): small, fast and well distributed.
struct Pcg32 {
  std::uint64_t state = 0x853c49e6748fea9bULL;
  std::uint64_t inc = 0xda3e39cb94b95bdbULL;
  std::uint64_t seed = 0;

  void Seed(std::uint64_t s) {
    seed = s;
    state = 0;
    inc = (s << 1u) | 1u;
    Next();
    state += 0x853c49e6748fea9bULL ^ s;
    Next();
  }
  std::uint32_t Next() {
    std::uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
};

Pcg32& Gen() {
  static Pcg32 gen = [] {
    Pcg32 g;
    g.Seed(0);
    return g;
  }();
  return gen;
}

}  // namespace

void Random::Seed(std::uint64_t seed) { Gen().Seed(seed); }
std::uint64_t Random::CurrentSeed() { return Gen().seed; }
std::uint32_t Random::Next() { return Gen().Next(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;
  std::uint32_t r;
  do {
    r = Next();
  } while (r < limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

float Random::Value() {
  // 24 bits over 2^24 - 1 steps reaches both 0 and 1 exactly.
  return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec3 Random::OnUnitSphere() {
  // Archimedes: z uniform in [-1, 1] and a uniform angle give a uniform point on the sphere.
  float z = Range(-1.0f, 1.0f);
  float angle = Range(0.0f, 6.2831853f);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return Vec3(r * std::cos(angle), r * std::sin(angle), z);
}

}  // namespace host
