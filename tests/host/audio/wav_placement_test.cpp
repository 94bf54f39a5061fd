// The WAV writer's bytes and its failures; where a placed sound is heard.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/audio/placement.h"
#include "host/audio/wav_file.h"
#include "host/math/rotation.h"

namespace {

namespace fs = std::filesystem;

std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

TEST(WavFile, WritesAStereo16BitHeaderAndRoundedClampedSamples) {
  const fs::path path = fs::temp_directory_path() / ("orbit-wav-" + std::to_string(::getpid()) + ".wav");
  host::audio::WavFile wav;
  std::string error;
  ASSERT_TRUE(wav.Open(path.string(), 48000, error)) << error;
  const float frames[] = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -7.0f};
  wav.Write(frames, 3);
  ASSERT_TRUE(wav.Close(error)) << error;
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(path);
  ASSERT_EQ(b.size(), 44u + 12u);
  EXPECT_EQ(b.substr(0, 4), "RIFF");
  EXPECT_EQ(U32(b, 4), 36u + 12u);
  EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(U32(b, 20) & 0xffff, 1u) << "PCM";
  EXPECT_EQ(U32(b, 22) & 0xffff, 2u) << "stereo";
  EXPECT_EQ(U32(b, 24), 48000u);
  EXPECT_EQ(U32(b, 28), 48000u * 4);
  EXPECT_EQ(U32(b, 34) & 0xffff, 16u);
  EXPECT_EQ(U32(b, 40), 12u);
  std::int16_t samples[6];
  std::memcpy(samples, b.data() + 44, sizeof samples);
  const std::int16_t expected[] = {0, 32767, -32767, 16384, 32767, -32767};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(samples[i], expected[i]) << i;
}

TEST(WavFile, AFolderThatIsNotThereIsRefusedWithTheReason) {
  host::audio::WavFile wav;
  std::string error;
  EXPECT_FALSE(wav.Open("/nonexistent-dir/x.wav", 48000, error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos) << error;
}

TEST(Placement, SideGivesPanAndDistanceGivesGain) {
  const host::Vec3 ear(0.0f);
  const host::Quat ahead(1.0f, 0.0f, 0.0f, 0.0f);  // looking along +Z, +X to the right
  struct Case {
    host::Vec3 source;
    float gain, pan;
  } cases[] = {
      {{0, 0, 5}, 1.0f, 0.0f},    // ahead, near
      {{5, 0, 0}, 1.0f, 0.8f},    // right: as far right as it goes
      {{-5, 0, 0}, 1.0f, -0.8f},  // left
      {{0, 0, 16}, 0.5f, 0.0f},   // twice the near distance: half
      {{0, 0, 400}, 0.2f, 0.0f},  // far: the floor
      {{0, 0, 0}, 1.0f, 0.0f},    // at the ear: centred, not NaN
  };
  for (const Case& c : cases) {
    const host::audio::Placement p = host::audio::Place(ear, ahead, c.source);
    EXPECT_NEAR(p.gain, c.gain, 1e-4f) << c.source.x << "," << c.source.z;
    EXPECT_NEAR(p.pan, c.pan, 1e-4f) << c.source.x << "," << c.source.z;
  }
  // Turned to face +X, the same source on the right is now ahead.
  const host::Quat right = glm::angleAxis(glm::radians(90.0f), host::Vec3(0, 1, 0));
  EXPECT_NEAR(host::audio::Place(ear, right, {5, 0, 0}).pan, 0.0f, 1e-4f);
}

}  // namespace
