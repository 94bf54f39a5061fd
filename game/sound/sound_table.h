// The game's sounds: one recipe each, synthesized at start-up (no audio files), and the music
// loop. SoundId indexes SoundTable(); the table and the loop are constant for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "host/audio/music_loop.h"
#include "host/audio/sound_recipe.h"

namespace game {

enum class SoundId : std::uint16_t {
  LaserShot,
  BeamHum,
  BulletLaunch,
  GrenadeLaunch,
  RocketLaunch,
  TntToss,
  HitBlock,
  HitPlayer,
  HitEnemy,
  Headshot,
  EnemyDeath,
  Explosion,
  GlassBreak,
  BlockKnockedOut,
  TowerDown,
  LootFly,
  LootPickup,
  HealthPickup,
  HostageFreed,
  Parachute,
  Praise,
  WinFanfare,
  LoseSting,
  ButtonClick,
  MusicBass,
  MusicLead,
  MusicHat,
  Count
};

inline constexpr std::size_t kSoundCount = static_cast<std::size_t>(SoundId::Count);

/// One recipe a SoundId, in its order.
std::span<const host::audio::SoundRecipe> SoundTable();
/// The loop under the menu and, quieter, under play.
const host::audio::MusicLoop& MenuMusic();

}  // namespace game
