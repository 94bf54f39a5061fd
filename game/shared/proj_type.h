// EProjType: the kind of an enemy projectile; the pool keeps one store per kind.
// Stored and traced as a 32-bit value; EnumName gives the enumerator as written.
#pragma once

#include <cstdint>

enum class EProjType : std::int32_t { Bullet = 0, Grenade = 1, Rocket = 2, Box = 3 };

constexpr const char* EnumName(EProjType v) {
  switch (v) {
    case EProjType::Bullet: return "Bullet";
    case EProjType::Grenade: return "Grenade";
    case EProjType::Rocket: return "Rocket";
    case EProjType::Box: return "Box";
  }
  return "(invalid EProjType)";
}
