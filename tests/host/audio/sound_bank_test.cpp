// Rendering a recipe: silent at both ends (no click), peaking at its gain, loops seamless, the
// same bytes every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "host/audio/sound_bank.h"

namespace {

using host::audio::RenderRecipe;
using host::audio::SoundRecipe;
using host::audio::Waveform;

// Loudest absolute sample, so negative swings count as well. An empty vector gives 0.
float Peak(const std::vector<float>& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

TEST(SoundBank, EachShapeStartsAndEndsAtZeroAndPeaksAtItsGain) {
  const SoundRecipe recipes[] = {
      {.name = "square sweep",
       .wave = Waveform::Square,
       .startHz = 2000,
       .endHz = 300,
       .attackSeconds = 0.001f,
       .decaySeconds = 0.05f,
       .releaseSeconds = 0.01f,
       .lengthSeconds = 0.1f,
       .gain = 0.7f},
      {.name = "noise only",
       .wave = Waveform::None,
       .noiseLevel = 1.0f,
       .noiseLowHz = 100,
       .noiseHighHz = 800,
       .noiseEndHighHz = 100,
       .lengthSeconds = 0.3f,
       .gain = 0.5f},
      {.name = "sub", .wave = Waveform::None, .subHz = 80, .subEndHz = 40, .subLevel = 1.0f, .lengthSeconds = 0.2f},
      {.name = "arpeggio",
       .wave = Waveform::Saw,
       .startHz = 440,
       .endHz = 440,
       .steps = {0, 4, 7},
       .stepCount = 3,
       .stepSeconds = 0.05f,
       .sustainLevel = 0.5f,
       .lengthSeconds = 0.3f,
       .gain = 0.9f},
  };
  // The four recipes cover an oscillator with a pitch sweep, filtered noise alone, a sub tone
  // alone and a stepped pitch.
  for (const SoundRecipe& r : recipes) {
    const std::vector<float> s = RenderRecipe(r);
    // Rounding keeps a float product just below a whole number from losing a frame: 0.1 s at 48000
    // Hz is 4800. The assert also stops the test before front() and back() could touch an empty
    // vector.
    ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(r.lengthSeconds * host::audio::kSampleRate))) << r.name;
    EXPECT_EQ(s.front(), 0.0f) << r.name;
    EXPECT_EQ(s.back(), 0.0f) << r.name;
    // The "sub" recipe sets no gain, so this compares it with the default of the struct.
    EXPECT_NEAR(Peak(s), r.gain, 0.02f) << r.name;
    // Exact equality of two renders, so the noise has to come out the same each time too.
    EXPECT_EQ(RenderRecipe(r), s) << r.name << ": the same every time";
  }
}

TEST(SoundBank, ALoopHasNoEnvelopeAndWrapsOntoItsStart) {
  const SoundRecipe hum{.name = "hum",
                        .wave = Waveform::Sine,
                        .startHz = 100,
                        .endHz = 100,
                        .lengthSeconds = 0.1f,
                        .gain = 0.5f,
                        .loop = true};
  // The span covers the single hum, which is therefore sound 0.
  const host::audio::SoundBank bank(std::span<const SoundRecipe>(&hum, 1));
  const host::audio::RenderedSound& s = bank.sound(0);
  ASSERT_EQ(s.frames, 4800u);
  EXPECT_TRUE(s.loop);
  // One sample is stored past the last frame, a copy of the first, so index s.frames can be read.
  EXPECT_EQ(s.samples.size(), s.frames + 1u);
  EXPECT_EQ(s.samples[s.frames], s.samples[0]);
  // Ten whole cycles: the step across the seam is a step like any other.
  const float seam = std::abs(s.samples[0] - s.samples[s.frames - 1]);
  // A sine's steepest step is gain * 2 * pi * f / rate, here about 0.00654, with 1% added for
  // rounding.
  EXPECT_LT(seam, 0.5f * 2.0f * 3.1416f * 100.0f / 48000.0f * 1.01f);
  float firstCycle = 0.0f;
  // One cycle of 100 Hz is 48000 / 100 = 480 samples; a fade-in would keep this peak below the
  // gain.
  for (std::size_t i = 0; i < 480; ++i) firstCycle = std::max(firstCycle, std::abs(s.samples[i]));
  EXPECT_GT(firstCycle, 0.49f) << "full level from the first cycle";
}

}  // namespace
