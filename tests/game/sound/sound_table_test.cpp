// Every sound of the table: finite, heard, silent at both ends, under full scale, and pitched
// where its name says (a thump low, a ping bright).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "game/sound/sound_table.h"
#include "host/audio/sound_bank.h"

namespace {

using game::SoundId;

// The energy-weighted mean frequency of the first `frames` samples (Hann window, plain DFT
// in 20 Hz bins up to 16 kHz): where a sound's weight sits.
double Centroid(const std::vector<float>& s, std::size_t frames) {
  frames = std::min(frames, s.size());
  double weighted = 0.0, total = 0.0;
  for (double hz = 20.0; hz < 16000.0; hz += hz < 1000.0 ? 20.0 : 100.0) {
    double re = 0.0, im = 0.0;
    const double w = 2.0 * std::numbers::pi * hz / host::audio::kSampleRate;
    for (std::size_t i = 0; i < frames; ++i) {
      const double hann =
          0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(frames));
      re += s[i] * hann * std::cos(w * static_cast<double>(i));
      im += s[i] * hann * std::sin(w * static_cast<double>(i));
    }
    const double power = (re * re + im * im) * (hz < 1000.0 ? 1.0 : 5.0);  // per Hz, bins differ
    weighted += power * hz;
    total += power;
  }
  return total > 0.0 ? weighted / total : 0.0;
}

TEST(SoundTable, EverySoundRendersHeardWithoutClicksAndUnderFullScale) {
  const auto table = game::SoundTable();
  ASSERT_EQ(table.size(), game::kSoundCount);
  std::set<std::string> names;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const host::audio::SoundRecipe& r = table[i];
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(names.insert(r.name).second) << "names are unique";
    const std::vector<float> s = host::audio::RenderRecipe(r);
    double energy = 0.0;
    float peak = 0.0f;
    for (float v : s) {
      ASSERT_TRUE(std::isfinite(v));
      energy += static_cast<double>(v) * v;
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.01) << "heard";
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.05f);
    if (r.loop) continue;  // a loop's ends are its voice's fades
    EXPECT_LT(std::abs(s.front()), 1e-3f) << "starts at silence";
    EXPECT_LT(std::abs(s.back()), 1e-3f) << "ends at silence";
    EXPECT_LE(s.size(), static_cast<std::size_t>(2 * host::audio::kSampleRate)) << "short";
  }
  EXPECT_TRUE(table[static_cast<std::size_t>(SoundId::BeamHum)].loop) << "the beam hums while it fires";
}

TEST(SoundTable, EachSoundSitsWhereItsNameSays) {
  struct Case {
    SoundId id;
    double lowestHz, highestHz;  // of its centroid over the first 80 ms
  } cases[] = {
      {SoundId::HitPlayer, 0, 250},        // a low thump
      {SoundId::Explosion, 0, 900},        // a burst with a low end
      {SoundId::TowerDown, 0, 700},        // a rumble
      {SoundId::Headshot, 2000, 16000},    // a bright ping
      {SoundId::GlassBreak, 3000, 16000},  // shards
      {SoundId::LaserShot, 800, 16000},    // a zap
      {SoundId::ButtonClick, 800, 16000},  // a tick
      {SoundId::MusicBass, 0, 400},
  };
  const auto table = game::SoundTable();
  for (const Case& c : cases) {
    const host::audio::SoundRecipe& r = table[static_cast<std::size_t>(c.id)];
    const double hz = Centroid(host::audio::RenderRecipe(r), host::audio::kSampleRate * 8 / 100);
    EXPECT_GE(hz, c.lowestHz) << r.name;
    EXPECT_LE(hz, c.highestHz) << r.name;
  }
  // And relative to each other: a headshot rings higher than a body hit, the player's hit is lower.
  auto centroid = [&](SoundId id) {
    return Centroid(host::audio::RenderRecipe(table[static_cast<std::size_t>(id)]), host::audio::kSampleRate * 8 / 100);
  };
  EXPECT_GT(centroid(SoundId::Headshot), 2 * centroid(SoundId::HitEnemy));
  EXPECT_LT(centroid(SoundId::HitPlayer), centroid(SoundId::HitEnemy));
}

TEST(SoundTable, TheMusicLoopPlaysTableSoundsOnItsGrid) {
  const host::audio::MusicLoop& loop = game::MenuMusic();
  ASSERT_GT(loop.trackCount, 0);
  ASSERT_LE(loop.trackCount, 4);
  ASSERT_GT(loop.stepCount, 0);
  ASSERT_LE(loop.stepCount, 32);
  for (int t = 0; t < loop.trackCount; ++t)
    EXPECT_LT(loop.tracks[static_cast<std::size_t>(t)].sound, game::kSoundCount);
}

}  // namespace
