// MusicLoop: a short pattern sequenced by the mixer at sample precision: a few tracks, each
// playing one bank sound at semitone offsets on a grid of steps. Plain data; the owner of the
// sound table owns its loops.
#pragma once

#include <array>
#include <cstdint>

namespace host::audio {

struct MusicTrack {
  static constexpr std::int8_t kRest = -128;
  std::uint16_t sound = 0;  // index in the bank
  float gain = 1.0f;
  std::array<std::int8_t, 32> notes{};  // semitones from the sound's own pitch, or kRest
};

struct MusicLoop {
  float stepsPerSecond = 8.0f;
  int stepCount = 16;  // at most 32
  int trackCount = 0;  // at most 4
  std::array<MusicTrack, 4> tracks{};
};

}  // namespace host::audio
