// One second of audio with 32 voices live, pulled in 256-frame callbacks as the device does:
// the mixer (queue, voices with gain, pan and pitch, the music bus check, the limiter) against
// the least any mix does, a plain loop summing 32 precomputed stereo buffers of that second into
// the same callback buffer (the baseline). Half the voices play detuned, as the game's do.
// Ends with "ratio audio_mix VALUE" (mixer / sum) and "info audio_callback_us VALUE", the
// mixer's cost of one callback, in microseconds on this machine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench_runner.h"
#include "host/audio/mixer.h"

namespace {

constexpr int kVoices = 32;
constexpr std::size_t kCallback = 256;
constexpr std::size_t kSecond = host::audio::kSampleRate;

std::vector<host::audio::SoundRecipe> Recipes() {
  std::vector<host::audio::SoundRecipe> r(kVoices);
  for (int i = 0; i < kVoices; ++i)
    r[static_cast<std::size_t>(i)] = {.name = "voice",
                                      .wave = i % 2 ? host::audio::Waveform::Saw : host::audio::Waveform::Sine,
                                      .startHz = 110.0f * static_cast<float>(i + 1),
                                      .endHz = 55.0f * static_cast<float>(i + 1),
                                      .noiseLevel = 0.2f,
                                      .decaySeconds = 0.5f,
                                      .sustainLevel = 0.4f,
                                      .lengthSeconds = 1.1f,
                                      .gain = 0.1f};
  return r;
}

struct Bank {
  std::vector<host::audio::SoundRecipe> recipes = Recipes();
  host::audio::SoundBank bank{recipes};
};

Bank& TheBank() {
  static Bank b;
  return b;
}

// Arg: how many of the 32 voices play detuned.
void BM_Mixer(benchmark::State& state) {
  const auto detuned = static_cast<int>(state.range(0));
  host::audio::Mixer mixer(TheBank().bank);
  std::vector<float> out(2 * kCallback);
  for (auto _ : state) {
    for (int i = 0; i < kVoices; ++i)
      mixer.Play(static_cast<std::uint16_t>(i), 0.8f, i % 3 ? 0.5f : -0.5f, i < detuned ? 1.03f : 1.0f);
    for (std::size_t done = 0; done < kSecond; done += kCallback) {
      mixer.Fill(out.data(), kCallback);
      benchmark::DoNotOptimize(out.data());
    }
    if (mixer.liveVoices() != kVoices) state.SkipWithError("voices ended early");
    mixer.StopAll();
    mixer.Fill(out.data(), kCallback);  // the fades, outside the second measured... a callback's worth
  }
}

void BM_SumBuffers(benchmark::State& state) {
  std::vector<std::vector<float>> buffers(kVoices);
  for (int i = 0; i < kVoices; ++i) {
    const std::vector<float>& mono = TheBank().bank.sound(static_cast<std::size_t>(i)).samples;
    std::vector<float>& b = buffers[static_cast<std::size_t>(i)];
    b.resize(2 * kSecond);
    for (std::size_t f = 0; f < kSecond; ++f) b[2 * f] = b[2 * f + 1] = mono[f] * 0.5f;
  }
  std::vector<float> out(2 * kCallback);
  for (auto _ : state) {
    for (std::size_t done = 0; done < kSecond; done += kCallback) {
      std::fill(out.begin(), out.end(), 0.0f);
      for (const std::vector<float>& b : buffers) {
        const float* in = b.data() + 2 * done;
        for (std::size_t k = 0; k < 2 * kCallback; ++k) out[k] += in[k];
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
}

BENCHMARK(BM_SumBuffers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mixer)->Arg(16)->Arg(0)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  TheBank();  // rendered before anything is measured
  return bench::Main(argc, argv, 9, [](const bench::Medians& m) {
    const bool ok = bench::PrintRatio("audio_mix", m, "BM_Mixer/16", "BM_SumBuffers");
    bench::PrintLine("info", "audio_mix_own_pitch", m, "BM_Mixer/0", "BM_SumBuffers");
    bench::PrintLine("info", "audio_mix_all_detuned", m, "BM_Mixer/32", "BM_SumBuffers");
    if (const double mixer = m.Of("BM_Mixer/16"); mixer > 0.0)
      std::printf("info audio_callback_us %.2f\n", mixer * 1e6 / (static_cast<double>(kSecond) / kCallback));
    return ok;
  });
}
