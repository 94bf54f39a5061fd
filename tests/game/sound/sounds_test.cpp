// game::Sounds: the sound setting gates everything (off: silence from the next frame; on: the
// loops the game still runs come back), a burst of one sound is capped a frame, and with no
// mixer attached nothing happens at all.
#include <gtest/gtest.h>

#include <vector>

#include "game/sound/sounds.h"
#include "game/ui/ui_manager.h"
#include "host/audio/mixer.h"

namespace {

using game::SoundId;
using game::Sounds;

struct Rig {
  host::audio::SoundBank bank{game::SoundTable()};
  host::audio::Mixer mixer{bank};
  std::vector<float> out = std::vector<float>(2 * 800);

  Rig() { Sounds::Attach(mixer); }
  ~Rig() { Sounds::Detach(mixer); }
  // One frame: the setting applied, then 1/60 s mixed. Returns the frame's peak.
  float Frame() {
    Sounds::BeginFrame();
    mixer.Fill(out.data(), 800);
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::abs(v));
    return peak;
  }
};

TEST(Sounds, OffIsSilenceFromTheNextFrameAndOnBringsTheBeamBack) {
  UIManager::soundEnabled = true;
  Rig rig;
  rig.Frame();
  Sounds::StartLoop(game::SoundLoop::Beam, SoundId::BeamHum, host::Vec3(0.0f));
  Sounds::Play(SoundId::Explosion, host::Vec3(0.0f));
  EXPECT_GT(rig.Frame(), 0.01f);
  EXPECT_EQ(rig.mixer.tagged(static_cast<std::uint32_t>(game::SoundLoop::Beam)), 1);

  UIManager::soundEnabled = false;
  Sounds::Play(SoundId::Explosion, host::Vec3(0.0f));  // asked for while off: never heard
  rig.Frame();                                         // fades out within this frame
  EXPECT_EQ(rig.Frame(), 0.0f);
  EXPECT_EQ(rig.mixer.liveVoices(), 0);

  UIManager::soundEnabled = true;
  rig.Frame();
  EXPECT_EQ(rig.mixer.tagged(static_cast<std::uint32_t>(game::SoundLoop::Beam)), 1) << "the beam still fires";
  Sounds::StopLoop(game::SoundLoop::Beam);
  for (int frame = 0; frame < 10; ++frame) rig.Frame();  // its release
  EXPECT_EQ(rig.mixer.tagged(static_cast<std::uint32_t>(game::SoundLoop::Beam)), 0);
}

TEST(Sounds, ARunThatStartsWithSoundOffIsExactlySilentEvenWithMusic) {
  UIManager::soundEnabled = false;
  Rig rig;
  Sounds::SetMusic(game::MusicMood::Menu);
  for (int frame = 0; frame < 30; ++frame) {
    Sounds::PlayFlat(SoundId::ButtonClick);
    ASSERT_EQ(rig.Frame(), 0.0f) << "frame " << frame;
  }
  UIManager::soundEnabled = true;
  float loudest = 0.0f;
  for (int frame = 0; frame < 60; ++frame) loudest = std::max(loudest, rig.Frame());
  EXPECT_GT(loudest, 0.01f) << "the menu music once sound is on";
}

TEST(Sounds, TheClickThatTurnsSoundOnIsHeard) {
  UIManager::soundEnabled = false;
  Rig rig;
  rig.Frame();
  UIManager::soundEnabled = true;  // the button's handler, then its click, within one frame
  Sounds::PlayFlat(SoundId::ButtonClick);
  rig.mixer.Fill(rig.out.data(), 800);
  float peak = 0.0f;
  for (float v : rig.out) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 0.01f);
}

TEST(Sounds, OneSoundIsHeardAtMostAFewTimesAFrame) {
  UIManager::soundEnabled = true;
  Rig rig;
  rig.Frame();
  for (int i = 0; i < 20; ++i) Sounds::Play(SoundId::BlockKnockedOut, host::Vec3(0.0f, 0.0f, 3.0f));
  rig.mixer.Fill(rig.out.data(), 1);
  EXPECT_EQ(rig.mixer.liveVoices(), Sounds::kSameSoundPerFrame);
  rig.Frame();
  Sounds::Play(SoundId::BlockKnockedOut, host::Vec3(0.0f));
  rig.mixer.Fill(rig.out.data(), 1);
  EXPECT_EQ(rig.mixer.liveVoices(), Sounds::kSameSoundPerFrame + 1) << "the next frame may play it again";
}

TEST(Sounds, WithNoMixerAttachedNothingIsPosted) {
  UIManager::soundEnabled = true;
  host::audio::SoundBank bank{game::SoundTable()};
  host::audio::Mixer mixer{bank};
  Sounds::Play(SoundId::Explosion, host::Vec3(0.0f));
  Sounds::BeginFrame();
  std::vector<float> out(2 * 800);
  mixer.Fill(out.data(), 800);
  EXPECT_EQ(mixer.liveVoices(), 0);
  for (float v : out) ASSERT_EQ(v, 0.0f);
}

}  // namespace
