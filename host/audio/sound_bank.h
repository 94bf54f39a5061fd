// SoundBank: every recipe of a table rendered once, at start-up, into mono samples that the
// mixer's voices play back with their own gain, pan and pitch. Built before the mixer and
// left unchanged while it runs, so the audio thread only reads it. Owns its samples.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/audio/sound_recipe.h"

namespace host::audio {

/// Samples per loudness block of a RenderedSound.
inline constexpr std::uint32_t kLoudnessBlock = 256;

struct RenderedSound {
  /// frames samples, then one more for interpolation (0, or the first sample of a loop).
  std::vector<float> samples;
  std::uint32_t frames = 0;
  bool loop = false;
  std::uint32_t attackFrames = 0;   // a loop's fade-in
  std::uint32_t releaseFrames = 0;  // a loop's fade-out once stopped
  /// Peak magnitude of each kLoudnessBlock samples: how loud a voice is where it plays now.
  std::vector<float> blockPeak;
};

/// Renders one recipe to samples at kSampleRate: its envelope applied (a loop: steady, no
/// envelope), gain included. Deterministic: the noise has its own seed.
std::vector<float> RenderRecipe(const SoundRecipe& recipe);

class SoundBank {
 public:
  explicit SoundBank(std::span<const SoundRecipe> recipes);

  std::size_t size() const { return sounds_.size(); }
  const RenderedSound& sound(std::size_t index) const { return sounds_[index]; }

 private:
  std::vector<RenderedSound> sounds_;
};

}  // namespace host::audio
