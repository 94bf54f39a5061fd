/*
 * Drives a particle system through whole scene steps of 1/60 s and checks when a play ends and who
 * hears of it. The fixture puts the system and a listener on one object; the listener records how
 * often and in which frame it was notified. Each case sets the duration, calls Play, steps frames
 * and compares the count, so durations are best read as frames: 0.5 s is 30.
 */
#include "host/fx/particle_system.h"

#include <gtest/gtest.h>

#include "host/core/scene.h"
#include "host/core/time.h"

namespace host {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct StopListener : Component {
  HOST_COMPONENT(StopListener)
  int stopped = 0;
  long long frame = 0;
  void OnParticleSystemStopped() override {
    ++stopped;
    frame = Time::frameCount();
  }
};

class ParticleSystemTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_.Step(kFrame);
  }

  // Declared first because the references below are initialised from it, in declaration order.
  Scene scene_;
  GameObject& object_ = scene_.CreateObject("Effect");
  ParticleSystem& ps_ = object_.AddComponent<ParticleSystem>();
  StopListener& listener_ = object_.AddComponent<StopListener>();
};

TEST_F(ParticleSystemTest, OneShotEndsAfterItsDurationAndNotifiesOnce) {
  ps_.duration = 0.5f;
  // A frame without Play shows that the system does not start by itself.
  Frames(1);
  ASSERT_FALSE(ps_.isPlaying());
  ps_.Play();
  const long long playedAt = Time::frameCount();
  EXPECT_TRUE(ps_.isPlaying());
  EXPECT_EQ(ps_.playCount(), 1u);

  Frames(29);
  EXPECT_TRUE(ps_.isPlaying()) << "29 frames are less than half a second";
  EXPECT_NEAR(ps_.time(), 29 * kFrame, 1e-5f);
  EXPECT_EQ(listener_.stopped, 0);
  Frames(1);
  EXPECT_FALSE(ps_.isPlaying());
  EXPECT_EQ(listener_.stopped, 1);
  EXPECT_EQ(listener_.frame, playedAt + 30);
  EXPECT_EQ(ps_.time(), 0.0f);

  Frames(60);
  EXPECT_EQ(listener_.stopped, 1) << "once";

  // It plays again from the start.
  ps_.Play();
  EXPECT_EQ(ps_.playCount(), 2u);
  Frames(30);
  EXPECT_EQ(listener_.stopped, 2);
}

TEST_F(ParticleSystemTest, PlayWhilePlayingKeepsTheRunningPlay) {
  ps_.duration = 0.5f;
  ps_.Play();
  Frames(20);
  ps_.Play();
  EXPECT_EQ(ps_.playCount(), 1u);
  // 20 + 10 frames make the 0.5 s of the first play; a restart at frame 20 would still be running
  // here.
  Frames(10);
  EXPECT_EQ(listener_.stopped, 1) << "it ends when the first play does";
}

TEST_F(ParticleSystemTest, StopEndsAtOnceWithoutTheNotification) {
  ps_.duration = 0.5f;
  ps_.Play();
  Frames(5);
  ps_.Stop();
  EXPECT_FALSE(ps_.isPlaying());
  Frames(60);
  EXPECT_EQ(listener_.stopped, 0);
}

TEST_F(ParticleSystemTest, LoopingRunsUntilStopped) {
  ps_.duration = 0.25f;
  ps_.looping = true;
  ps_.Play();
  Frames(40);  // 0.667 s: in the third round
  EXPECT_TRUE(ps_.isPlaying());
  // 40 frames are 0.667 s; less two full rounds of 0.25 s, 0.167 s remain.
  EXPECT_NEAR(ps_.time(), 40 * kFrame - 0.5f, 1e-4f);
  EXPECT_EQ(listener_.stopped, 0);
  ps_.Stop();
  Frames(1);
  EXPECT_EQ(listener_.stopped, 0);
}

TEST_F(ParticleSystemTest, NotifiesDisabledComponentsAndWaitsForAnInactiveObject) {
  listener_.SetEnabled(false);
  ps_.duration = 0.1f;
  ps_.Play();
  object_.SetActive(false);
  Frames(30);
  EXPECT_EQ(listener_.stopped, 0) << "nothing runs on an inactive object";
  EXPECT_TRUE(ps_.isPlaying());
  object_.SetActive(true);
  // One frame is far shorter than 0.1 s, so the play can end here only because the time spent
  // inactive counted.
  Frames(1);
  EXPECT_EQ(listener_.stopped, 1) << "disabled, it still hears of it";
  EXPECT_FALSE(ps_.isPlaying());
}

TEST_F(ParticleSystemTest, ZeroDurationEndsInTheFrameItPlayed) {
  ps_.duration = 0.0f;
  struct Player : Component {
    HOST_COMPONENT(Player)
    Ref<ParticleSystem> ps;
    void Update() override {
      // The count guards against a replay in later frames.
      if (ParticleSystem* p = ps.Get(); p && p->playCount() == 0) p->Play();
    }
  };
  scene_.CreateObject("Player").AddComponent<Player>().ps = &ps_;
  // This single step covers both the Update that calls Play and the end of that play.
  Frames(1);
  EXPECT_EQ(listener_.stopped, 1);
  EXPECT_FALSE(ps_.isPlaying());
}

}  // namespace
}  // namespace host
