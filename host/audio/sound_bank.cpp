/*
 * Renders recipes into mono samples ahead of playback, so the mixer only has to read them.
 * RenderRecipe sums a tone, a sub sine and filtered noise frame by frame, shapes one-shots with an
 * envelope, then scales the result to the recipe's gain. The SoundBank constructor does this for
 * each recipe in order, and adds what the mixer relies on: a sample past the end, ramp lengths and
 * block peaks.
 */
#include "host/audio/sound_bank.h"

#include <algorithm>
#include <cmath>

namespace host::audio {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPluckSeconds = 0.003;  // a note's own attack and end ramp: long enough not to click

// Softens the step of a naive square or saw at its jump (polyBLEP), so high notes do not fold
// back into harsh low tones.
double Blep(double t, double dt) {
  // Just after the jump the correction runs from -1 at t = 0 up to 0 at t = dt; just before it,
  // from 0 up to 1. A square's two sides so meet at 0 instead of leaping from -1 to 1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Oscillator(Waveform wave, double phase, double dt) {
  switch (wave) {
    case Waveform::None: return 0.0;
    case Waveform::Sine: return std::sin(kTwoPi * phase);
    case Waveform::Triangle: return 4.0 * std::abs(phase - 0.5) - 1.0;
    // The second correction, half a cycle on, smooths the falling edge at phase 0.5.
    case Waveform::Square: return (phase < 0.5 ? 1.0 : -1.0) + Blep(phase, dt) - Blep(std::fmod(phase + 0.5, 1.0), dt);
    case Waveform::Saw: return 2.0 * phase - 1.0 - Blep(phase, dt);
  }
  return 0.0;
}

// One-pole filter coefficient for a cutoff.
double Coefficient(double hz) {
  hz = std::clamp(hz, 1.0, 0.45 * kSampleRate);
  return 1.0 - std::exp(-kTwoPi * hz / kSampleRate);
}

double Slide(double from, double to, double fraction) {
  // A ratio needs two positive ends; otherwise the start is held. The slide is geometric: 400 to
  // 100 passes 200 halfway.
  if (from <= 0.0 || to <= 0.0) return from;
  return from * std::pow(to / from, std::clamp(fraction, 0.0, 1.0));
}

class NoiseSource {
 public:
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  // The fixed, non-zero seed makes a recipe render the same noise each time; xorshift would stay
  // at zero forever.
  std::uint32_t state_ = 0x9e3779b9u;
};

}  // namespace

std::vector<float> RenderRecipe(const SoundRecipe& r) {
  const auto frames =
      static_cast<std::size_t>(std::max(1.0, std::round(static_cast<double>(r.lengthSeconds) * kSampleRate)));
  const double length = static_cast<double>(frames) / kSampleRate;
  std::vector<double> raw(frames);
  NoiseSource noise;
  double phase = 0.0, subPhase = 0.0;
  double highPassIn = 0.0, highPassOut = 0.0, low1 = 0.0, low2 = 0.0;
  const double highPassK = 1.0 - Coefficient(r.noiseLowHz);
  const double sweep = r.sweepSeconds > 0.0f ? r.sweepSeconds : length;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double value = 0.0;
    if (r.wave != Waveform::None && r.toneLevel > 0.0f) {
      double base = r.startHz;
      double pluck = 1.0;
      if (r.stepCount > 0) {
        // The last step holds to the end of the sound: with two steps of 0.1 s, t = 0.25 is still
        // step 1, 0.15 s in.
        const int step = std::min(static_cast<int>(t / r.stepSeconds), r.stepCount - 1);
        const double inStep = t - step * static_cast<double>(r.stepSeconds);
        base *= std::pow(2.0, r.steps[static_cast<std::size_t>(step)] / 12.0);
        pluck = std::min(1.0, inStep / kPluckSeconds);
        if (step < r.stepCount - 1)
          pluck *= std::exp(-inStep / (0.8 * r.stepSeconds)) * std::min(1.0, (r.stepSeconds - inStep) / kPluckSeconds);
      }
      // The sweep applies as a ratio to each step's pitch, so intervals between steps survive it.
      // Slide holds the end pitch once t passes the sweep.
      const double hz = Slide(base, base * r.endHz / r.startHz, t / sweep);
      const double dt = hz / kSampleRate;
      value += r.toneLevel * pluck * Oscillator(r.wave, phase, dt);
      // Accumulated, not computed from t, so a changing pitch bends the wave without a jump.
      phase += dt;
      phase -= std::floor(phase);
    }
    if (r.subLevel > 0.0f && r.subHz > 0.0f) {
      const double hz = Slide(r.subHz, r.subEndHz > 0.0f ? r.subEndHz : r.subHz, t / length);
      value += r.subLevel * std::exp(-t / r.subDecaySeconds) * std::sin(kTwoPi * subPhase);
      subPhase += hz / kSampleRate;
      subPhase -= std::floor(subPhase);
    }
    if (r.noiseLevel > 0.0f) {
      const double white = noise.Next();
      highPassOut = highPassK * (highPassOut + white - highPassIn);
      highPassIn = white;
      const double top = r.noiseEndHighHz > 0.0f ? Slide(r.noiseHighHz, r.noiseEndHighHz, t / length) : r.noiseHighHz;
      const double k = Coefficient(top);
      // Two one-pole low-passes in series cut more steeply than one.
      low1 += k * (highPassOut - low1);
      low2 += k * (low1 - low2);
      value += r.noiseLevel * low2;
    }
    raw[i] = value;
  }

  const double attack = std::max(1.0 / kSampleRate, static_cast<double>(r.attackSeconds));
  const double release = std::max(1.0 / kSampleRate, static_cast<double>(r.releaseSeconds));
  // Loops skip the envelope, since the mixer ramps them in and out itself.
  for (std::size_t i = 0; r.loop == false && i < frames; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double envelope = 0.0;
    if (t < attack) {
      envelope = t / attack;
    } else {
      const double decay = std::max(1e-4, static_cast<double>(r.decaySeconds));
      // After decaySeconds, exp(-5) leaves under 1% of the drop to the sustain level.
      envelope = r.sustainLevel + (1.0 - r.sustainLevel) * std::exp(-5.0 * (t - attack) / decay);
    }
    // Ends at exactly zero on the last sample: no click when the voice stops.
    const double left = length - static_cast<double>(i + 1) / kSampleRate;
    raw[i] *= envelope * std::clamp(left / release, 0.0, 1.0);
  }
  // Every sound peaks at its gain, whatever its recipe's levels add up to.
  double peak = 0.0;
  for (double v : raw) peak = std::max(peak, std::abs(v));
  const double scale = peak > 0.0 ? r.gain / peak : 0.0;
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) out[i] = static_cast<float>(raw[i] * scale);
  return out;
}

SoundBank::SoundBank(std::span<const SoundRecipe> recipes) {
  sounds_.reserve(recipes.size());
  for (const SoundRecipe& recipe : recipes) {
    RenderedSound s;
    s.samples = RenderRecipe(recipe);
    // Counted before the extra sample goes on, so playback ends or wraps ahead of it.
    s.frames = static_cast<std::uint32_t>(s.samples.size());
    s.loop = recipe.loop;
    // Interpolating the last frame reads one sample further: a loop blends into its own start, a
    // one-shot into silence.
    s.samples.push_back(recipe.loop ? s.samples.front() : 0.0f);
    // At least one frame, because the mixer divides by both lengths.
    s.attackFrames = static_cast<std::uint32_t>(std::max(1.0f, recipe.attackSeconds * kSampleRate));
    s.releaseFrames = static_cast<std::uint32_t>(std::max(1.0f, recipe.releaseSeconds * kSampleRate));
    // Rounded up, so a partial last block gets a peak too.
    s.blockPeak.assign((s.frames + kLoudnessBlock - 1) / kLoudnessBlock, 0.0f);
    for (std::uint32_t i = 0; i < s.frames; ++i)
      s.blockPeak[i / kLoudnessBlock] = std::max(s.blockPeak[i / kLoudnessBlock], std::abs(s.samples[i]));
    sounds_.push_back(std::move(s));
  }
}

}  // namespace host::audio
