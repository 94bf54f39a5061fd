// SoundRecipe: one synthesized sound as plain data (an oscillator with a pitch sweep or a
// short arpeggio, a band of noise, a low partial, an envelope, a length). A SoundBank renders
// each recipe once into samples; the recipes themselves belong to whoever owns the table.
#pragma once

#include <array>
#include <cstdint>

namespace host::audio {

inline constexpr int kSampleRate = 48000;

enum class Waveform : std::uint8_t { None, Sine, Triangle, Square, Saw };

struct SoundRecipe {
  const char* name = "";
  // The tone: a waveform whose pitch slides exponentially from startHz to endHz over
  // sweepSeconds (0: over the whole length).
  Waveform wave = Waveform::Sine;
  float startHz = 440.0f;
  float endHz = 440.0f;
  float sweepSeconds = 0.0f;
  float toneLevel = 1.0f;
  // A low sine partial (the body of a thump), sliding from subHz to subEndHz.
  float subHz = 0.0f;
  float subEndHz = 0.0f;
  float subLevel = 0.0f;
  float subDecaySeconds = 0.1f;
  // White noise through a band: high-passed at noiseLowHz, low-passed at noiseHighHz, whose
  // top may fall to noiseEndHighHz over the length (an explosion's falling rumble).
  float noiseLevel = 0.0f;
  float noiseLowHz = 20.0f;
  float noiseHighHz = 20000.0f;
  float noiseEndHighHz = 0.0f;  // 0: no fall
  // An arpeggio: the tone steps through these semitone offsets, stepSeconds each, each note
  // plucked afresh; the last note lasts to the end. stepCount 0: one note.
  std::array<float, 6> steps{};
  int stepCount = 0;
  float stepSeconds = 0.1f;
  // The envelope: a linear attack to 1, an exponential-ish decay to sustain, held, and a
  // linear release that ends exactly at the length.
  float attackSeconds = 0.002f;
  float decaySeconds = 0.1f;
  float sustainLevel = 0.0f;
  float releaseSeconds = 0.02f;
  float lengthSeconds = 0.2f;
  float gain = 1.0f;
  // A loop plays its steady middle until stopped (the envelope's attack and release are the
  // voice's); its length should hold whole cycles of its tone so the seam is smooth.
  bool loop = false;
};

}  // namespace host::audio
