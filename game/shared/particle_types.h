// EParticleTypes: the kind of a pooled particle effect. The names are kept exactly as the
// game's content uses them, `tntExplolosion` included.
// Stored and traced as a 32-bit value; EnumName gives the enumerator as written.
#pragma once

#include <cstdint>

enum class EParticleTypes : std::int32_t {
  moneyExplosion = 0,
  tntExplolosion = 1,
  laserExplosion = 2,
  bulletExplosion = 3,
};

constexpr const char* EnumName(EParticleTypes v) {
  switch (v) {
    case EParticleTypes::moneyExplosion: return "moneyExplosion";
    case EParticleTypes::tntExplolosion: return "tntExplolosion";
    case EParticleTypes::laserExplosion: return "laserExplosion";
    case EParticleTypes::bulletExplosion: return "bulletExplosion";
  }
  return "(invalid EParticleTypes)";
}
