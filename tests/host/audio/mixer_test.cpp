// The mixer: a pile-up of every voice held under full scale, stealing the quietest (the oldest
// of equals), loops that stop, silence that is exact, the queue across threads, and nothing
// allocated while mixing.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "host/audio/mixer.h"
#include "host/audio/spsc_queue.h"
#include "tests/support/counting_new.h"
#include "tests/support/native_only.h"

namespace {

using host::audio::Mixer;
using host::audio::SoundBank;
using host::audio::SoundRecipe;
using host::audio::Waveform;

// 0: a full-scale square held a second; 1: a loop; 2: a short blip; 3: a slow 20 Hz sine held.
std::vector<SoundRecipe> Recipes() {
  // The position in this list is the sound number passed to Play, so the order must not change.
  std::vector<SoundRecipe> r(4);
  r[0] = {.name = "loud",
          .wave = Waveform::Square,
          .startHz = 200,
          .endHz = 200,
          .attackSeconds = 0.001f,
          .decaySeconds = 1.0f,
          .sustainLevel = 1.0f,
          .releaseSeconds = 0.01f,
          .lengthSeconds = 1.0f,
          .gain = 1.0f};
  // A loop only 0.1 s long, so any sound after that time comes from repeating.
  r[1] = {.name = "hum",
          .wave = Waveform::Sine,
          .startHz = 100,
          .endHz = 100,
          .attackSeconds = 0.01f,
          .releaseSeconds = 0.02f,
          .lengthSeconds = 0.1f,
          .gain = 0.5f,
          .loop = true};
  r[2] = {.name = "blip",
          .wave = Waveform::Sine,
          .startHz = 1000,
          .endHz = 1000,
          .attackSeconds = 0.001f,
          .decaySeconds = 0.02f,
          .releaseSeconds = 0.005f,
          .lengthSeconds = 0.03f,
          .gain = 0.5f};
  r[3] = {.name = "slow",
          .wave = Waveform::Sine,
          .startHz = 20,
          .endHz = 20,
          .attackSeconds = 0.001f,
          .sustainLevel = 1.0f,
          .releaseSeconds = 0.01f,
          .lengthSeconds = 1.0f,
          .gain = 1.0f};
  return r;
}

struct Rig {
  // Each member is built from the one above it, recipes to bank to mixer, so the order of
  // declaration matters.
  std::vector<SoundRecipe> recipes = Recipes();
  SoundBank bank{recipes};
  Mixer mixer{bank};
  // Interleaved stereo: two floats a frame, left then right, with room for 4800 frames, or 0.1 s
  // at 48000 a second.
  std::vector<float> out = std::vector<float>(2 * 4800);

  // Mixes `frames` and returns the largest magnitude seen.
  float Run(std::size_t frames) {
    float peak = 0.0f;
    while (frames > 0) {
      // Mixes in blocks of 480 frames, or 10 ms, so a long run never writes past the buffer.
      const std::size_t n = std::min<std::size_t>(frames, 480);
      mixer.Fill(out.data(), n);
      for (std::size_t i = 0; i < 2 * n; ++i) {
        EXPECT_TRUE(std::isfinite(out[i]));
        peak = std::max(peak, std::abs(out[i]));
      }
      frames -= n;
    }
    return peak;
  }
};

TEST(Mixer, EveryVoiceAtFullGainStaysUnderFullScale) {
  Rig rig;
  // Voices alternate between hard left and hard right, so both channels pile up.
  for (int i = 0; i < Mixer::kVoices; ++i) rig.mixer.Play(0, 1.0f, i % 2 ? 1.0f : -1.0f, 1.0f);
  rig.mixer.SetMusic(nullptr, 1.0f);
  // Half a second is well inside the one second sound, so no voice has ended by itself when they
  // are counted.
  const float peak = rig.Run(48000 / 2);
  EXPECT_EQ(rig.mixer.liveVoices(), Mixer::kVoices);
  EXPECT_LE(peak, Mixer::kCeiling);
  EXPECT_GT(peak, 0.8f * Mixer::kCeiling) << "limited, not silenced";
}

TEST(Mixer, AFullPoolGivesUpItsQuietestVoiceAndOfEqualsTheOldest) {
  Rig rig;
  // Every voice loud except one quiet, tagged 7; then one more request.
  for (int i = 0; i < Mixer::kVoices; ++i) rig.mixer.Play(0, i == 5 ? 0.05f : 1.0f, 0.0f, 1.0f, i == 5 ? 7 : 100 + i);
  // Play only posts a request, and filling the buffer takes it up. This run makes the pool really
  // full before one more voice is asked for.
  rig.Run(480);
  rig.mixer.Play(0, 1.0f, 0.0f, 1.0f, 99);
  rig.Run(480);
  EXPECT_EQ(rig.mixer.liveVoices(), Mixer::kVoices);
  EXPECT_EQ(rig.mixer.stolen(), 1u);
  EXPECT_EQ(rig.mixer.tagged(7), 0) << "the quiet one went";
  EXPECT_EQ(rig.mixer.tagged(99), 1);
  // All equal now: the oldest (tag 100, the first posted) goes next.
  rig.mixer.Play(0, 1.0f, 0.0f, 1.0f, 98);
  rig.Run(480);
  EXPECT_EQ(rig.mixer.tagged(100), 0);
  // Tag 101 was posted right after 100 and is just as loud, so its survival shows that only one
  // voice was given up, and in order of age.
  EXPECT_EQ(rig.mixer.tagged(101), 1);
  EXPECT_EQ(rig.mixer.tagged(98), 1);
}

TEST(Mixer, AVoiceGivenUpFadesInsteadOfClicking) {
  Rig rig;
  // A full pool of slow sines, a quarter cycle in: each at its crest, the mix barely moving.
  for (int i = 0; i < Mixer::kVoices; ++i) rig.mixer.Play(3, 0.015f, 0.0f, 1.0f);
  // 600 frames are 12.5 ms, a quarter of the 50 ms cycle at 20 Hz.
  rig.mixer.Fill(rig.out.data(), 600);
  // The left sample of the last frame, kept so that the step across the two fills is measured as
  // well.
  float last = rig.out[2 * 599];
  rig.mixer.Play(3, 0.015f, 0.0f, 1.0f);  // takes one of them
  rig.mixer.Fill(rig.out.data(), 480);
  float jump = 0.0f;
  for (std::size_t i = 0; i < 480; ++i) {
    jump = std::max(jump, std::abs(rig.out[2 * i] - last));
    last = rig.out[2 * i];
  }
  EXPECT_EQ(rig.mixer.stolen(), 1u);
  // The limit is a third of what a single voice contributes, so a sudden stop could not pass.
  EXPECT_LT(jump, 0.005f) << "a voice of 0.015 stopping dead would jump by that much";
}

TEST(Mixer, NothingAllocatesWhileMixingOrPostingEvenWhenThePoolOverflows) {
  Rig rig;
  host::audio::MusicLoop loop;
  loop.trackCount = 1;
  loop.tracks[0].sound = 2;
  rig.mixer.SetMusic(&loop, 0.5f);
  // The first fill happens before counting starts, leaving only steady work to be measured.
  rig.Run(480);
  const long counted = test_support::AllocationCount();
  // Proves that the counter sees this program's allocations. Otherwise a zero difference at the
  // end would pass without meaning anything.
  int* volatile kept = new int(1);  // volatile: the compiler may not leave the pair out
  delete kept;
  ASSERT_EQ(test_support::AllocationCount(), counted + 1) << "this program's new is not the counting one";
  const long before = test_support::AllocationCount();
  for (int round = 0; round < 20; ++round) {
    // Three requests for each voice every round, across the loud, looping and short sounds, so
    // stealing goes on throughout.
    for (int i = 0; i < 3 * Mixer::kVoices; ++i)
      rig.mixer.Play(static_cast<std::uint16_t>(i % 3), 0.5f, 0.0f, 1.0f + 0.01f * i, i);
    rig.mixer.Stop(3);
    rig.Run(480);
  }
  rig.mixer.StopAll();
  rig.mixer.SetMaster(0.0f, false);
  rig.Run(4800);
  EXPECT_EQ(test_support::AllocationCount() - before, 0);
  EXPECT_GT(rig.mixer.stolen(), 0u) << "the pool overflowed, as meant";
  EXPECT_LE(rig.mixer.liveVoices(), Mixer::kVoices);
}

TEST(Mixer, ALoopPlaysUntilStoppedThenFadesOut) {
  Rig rig;
  rig.mixer.Play(1, 1.0f, 0.0f, 1.0f, 42);
  EXPECT_GT(rig.Run(48000), 0.1f) << "a second on, the loop (0.1 s long) still sounds";
  EXPECT_EQ(rig.mixer.tagged(42), 1);
  rig.mixer.Stop(42);
  // 2400 frames are 50 ms, enough for the 20 ms release to finish. The next run must then be
  // exactly zero.
  rig.Run(48000 / 20);  // its release is 20 ms
  EXPECT_EQ(rig.mixer.tagged(42), 0);
  EXPECT_EQ(rig.Run(480), 0.0f);
}

TEST(Mixer, MasterOffIsExactSilenceAndEndsWhatPlayed) {
  Rig rig;
  rig.mixer.SetMaster(0.0f, true);
  rig.mixer.Play(0, 1.0f, 0.0f, 1.0f);
  rig.mixer.Fill(rig.out.data(), 4800);
  // A plain comparison takes -0.0 as equal to 0.0, so the sign bit is tested too.
  for (float v : rig.out) ASSERT_TRUE(v == 0.0f && !std::signbit(v)) << "all +0.0, not " << v;
  EXPECT_EQ(rig.mixer.liveVoices(), 0);
  // On again: what is played now is heard; what played while off is not back.
  rig.mixer.SetMaster(1.0f, false);
  // Sound 0 lasts a second, so if it had only been muted it would still be heard in this 0.1 s.
  EXPECT_EQ(rig.Run(4800), 0.0f);
  rig.mixer.Play(2, 1.0f, 0.0f, 1.0f);
  EXPECT_GT(rig.Run(480), 0.1f);
}

TEST(Mixer, PanAndGainPlaceTheVoice) {
  Rig rig;
  rig.mixer.Play(2, 1.0f, -1.0f, 1.0f);
  rig.mixer.Fill(rig.out.data(), 480);
  float left = 0.0f, right = 0.0f;
  for (std::size_t i = 0; i < 480; ++i) {
    left = std::max(left, std::abs(rig.out[2 * i]));
    right = std::max(right, std::abs(rig.out[2 * i + 1]));
  }
  EXPECT_GT(left, 0.3f);
  EXPECT_LT(right, 1e-6f);
}

TEST(MixerQueue, AFullQueueRefusesAndCounts) {
  Rig rig;
  int accepted = 0;
  // Nothing is mixed in this loop, so nothing leaves the queue. Every slot of the capacity must be
  // usable, and exactly the 10 extra requests are refused.
  for (std::size_t i = 0; i < Mixer::kQueueCapacity + 10; ++i) accepted += rig.mixer.Play(2, 0.1f, 0.0f, 1.0f);
  EXPECT_EQ(accepted, static_cast<int>(Mixer::kQueueCapacity));
  EXPECT_EQ(rig.mixer.dropped(), 10u);
}

TEST(SpscQueue, HandsEveryValueAcrossThreadsInOrder) {
  ORBIT_NATIVE_ONLY("threads");
  // With 64 places for 200000 values, the indices wrap thousands of times and the queue can run
  // both full and empty.
  host::audio::SpscQueue<std::uint32_t, 64> queue;
  constexpr std::uint32_t kCount = 200000;
  std::thread producer([&] {
    // The counter advances only after a successful push, so a refused value is tried again and
    // none is skipped.
    for (std::uint32_t i = 0; i < kCount;)
      if (queue.Push(i))
        ++i;
      else
        std::this_thread::yield();
  });
  std::uint32_t expected = 0, value = 0;
  bool inOrder = true;
  while (expected < kCount) {
    if (!queue.Pop(value)) {
      std::this_thread::yield();
      continue;
    }
    // A mismatch is remembered rather than ending the loop. Stopping early would leave the
    // producer waiting on a full queue and the join below would never return.
    inOrder &= value == expected;
    ++expected;
  }
  producer.join();
  EXPECT_TRUE(inOrder);
  // Checked after the join, when no more values can arrive, so anything left would be a duplicate
  // or an extra.
  EXPECT_FALSE(queue.Pop(value));
}

}  // namespace
