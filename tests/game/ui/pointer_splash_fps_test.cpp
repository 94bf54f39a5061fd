// The tutorial pointer (its loop, its publications, hiding 3 s after the first touch), the
// splash blocker, and the frame-rate counter's windows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/fps.h"
#include "game/ui/pointer_movement.h"
#include "game/ui/splash_screen_blocker.h"
#include "host/core/time.h"
#include "host/input/input.h"
#include "host/platform/splash_screen.h"
#include "tests/support/channel_log.h"
#include "tests/support/headless_scene.h"
#include "update_system/update_system.h"

namespace {

using test_support::HeadlessScene;

// Three components are stepped by hand in a headless scene, where time moves only when a test asks
// for a frame, so durations can be checked to within a few frames. The pointer tests feed touches
// through host::Input and read the hand's position, the current target and the log of published
// channels. The splash test watches input through a probe component, and the frame-rate tests
// rebuild the scene for each frame length. Input and time are global state, so the tests set or
// restore what they rely on.
class Pointer : public ::testing::Test {
 protected:
  Pointer() {
    host::Input::Reset();
    world.scene().latchInput = [] { host::Input::Latch(); };
    host::GameObject& tutor = world.Create("Tutor");
    // Kept inactive until its hand is assigned, so the component is not enabled with a null
    // pointer.
    tutor.SetActive(false);
    movement = &tutor.AddComponent<PointerMovement>();
    movement->pointer = &world.Create("Hand", &tutor.node()).node();
    tutor.SetActive(true);
  }
  void Points(std::vector<host::Vec3> at) {
    for (const host::Vec3& p : at) {
      host::Node& n = world.Create("Point").node();
      n.SetPosition(p);
      movement->points.emplace_back(&n);
    }
  }
  // The press is seen by the frame stepped here, but the release is only fed, so at least one more
  // frame must run before another Touch counts as a new press.
  void Touch() {
    host::Input::FeedPointer(host::Vec2(100.0f, 100.0f), true);
    world.Step();
    host::Input::FeedPointer(host::Vec2(100.0f, 100.0f), false);
  }
  host::Vec3 Hand() const { return movement->pointer->position(); }

  HeadlessScene world;
  PointerMovement* movement = nullptr;
};

TEST_F(Pointer, LoopsThroughItsPointsWithoutATouchAndPublishesNothing) {
  Points({{1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}});
  test_support::ChannelLog log;
  std::vector<int> targets;
  for (int i = 0; i < 60 * 4; ++i) {
    world.Step();
    // Records a target only when it changes, so seven entries mean 0, 1, 2, 0, 1, 2, 0: two full
    // rounds and the start of a third.
    if (targets.empty() || targets.back() != movement->target()) targets.push_back(movement->target());
  }
  ASSERT_GE(targets.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(targets[i], static_cast<int>(i % 3)) << i;
  EXPECT_EQ(log.Count("PointerMovement::playerFirstInput"), 0);
  EXPECT_TRUE(movement->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(movement->hideTimer(), 3.0f) << "no touch, no countdown";
}

TEST_F(Pointer, EachTouchPublishesAndItHides3sAfterTheFirstWithAThirdPublication) {
  Points({{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}});
  test_support::ChannelLog log;
  world.Step(5);
  Touch();
  // Read after the frame that saw the press, so the time shown is counted from that frame.
  const long long firstTouch = host::Time::frameCount();
  world.RunSeconds(1.0);
  Touch();
  EXPECT_EQ(log.Count("PointerMovement::playerFirstInput"), 2);
  EXPECT_TRUE(movement->gameObject().activeSelf());
  while (movement->gameObject().activeSelf() && host::Time::frameCount() < firstTouch + 400) world.Step();
  // Two touches and the hiding itself make three. The second touch, a second later, does not
  // restart the countdown, or the upper bound below would fail.
  EXPECT_EQ(log.Count("PointerMovement::playerFirstInput"), 3);
  const double shownFor = static_cast<double>(host::Time::frameCount() - firstTouch) * world.frameSeconds();
  EXPECT_GE(shownFor, 3.0);
  EXPECT_LE(shownFor, 3.0 + 3.0 * world.frameSeconds());

  // Shown again (the next play): the countdown starts over and the loop carries on.
  const int target = movement->target();
  movement->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(movement->hideTimer(), 3.0f);
  EXPECT_FALSE(movement->counting());
  EXPECT_EQ(movement->target(), target);
}

// With one point the next index wraps back to 0, so the hand must settle there without
// overshooting or dividing by a zero distance.
TEST_F(Pointer, ASinglePointIsReachedAndKept) {
  Points({{2.0f, 0.0f, 0.0f}});
  world.RunSeconds(2.0);
  EXPECT_FLOAT_EQ(Hand().x, 2.0f);
  EXPECT_EQ(movement->target(), 0);
}

// The scene must give points; with none the pointer stands still and still counts down.
TEST_F(Pointer, NoPointsStandsStillAndStillHidesAfterATouch) {
  movement->pointer->SetPosition({0.5f, 0.5f, 0.0f});
  test_support::ChannelLog log;
  Touch();
  world.RunSeconds(3.2);
  EXPECT_FLOAT_EQ(Hand().x, 0.5f);
  EXPECT_FALSE(movement->gameObject().activeSelf());
  // One publication for the touch and one for the hiding.
  EXPECT_EQ(log.Count("PointerMovement::playerFirstInput"), 2);
}

TEST(SplashScreenBlocker, ClearsInputWhileUpAndStaysAFramePastTheSplashEvenWithNoDelay) {
  // With no delay the overlay could vanish on the very frame the splash ends, so zero is tested
  // beside a real delay.
  for (float delay : {0.0f, 0.1f}) {
    HeadlessScene world;
    UpdateSys::UpdateSystem::Init();
    host::Input::Reset();
    world.scene().latchInput = [] { host::Input::Latch(); };
    host::SplashScreen::Show(0.05);
    host::GameObject& overlay = world.Create("Overlay");
    overlay.AddComponent<SplashScreenBlocker>(delay);

    // A component updating after the dispatch reads the input as it stands then.
    struct Probe : host::Component {
      HOST_COMPONENT(Probe)
      void LateUpdate() override { down = down || host::Input::GetMouseButtonDown(0); }
      bool down = false;
    };
    Probe& probe = world.Create("Probe").AddComponent<Probe>();
    host::Input::FeedPointer(host::Vec2(10.0f, 10.0f), true);
    world.Step();
    EXPECT_FALSE(probe.down) << "input is cleared while the overlay is up";

    // Frames that end with the splash over and the overlay still up.
    int framesPastSplash = 0;
    // The limit of 60 frames ends the loop even if the overlay never goes away.
    for (int i = 0; i < 60 && overlay.activeSelf(); ++i) {
      world.Step();
      if (host::SplashScreen::isFinished() && overlay.activeSelf()) ++framesPastSplash;
    }
    EXPECT_FALSE(overlay.activeSelf()) << delay;
    EXPECT_GE(framesPastSplash, 1) << delay;
    if (delay > 0.0f) {
      EXPECT_GE(framesPastSplash, 6) << "0.1 s at 60 frames a second";
    }
  }
}

// Each Make replaces the whole scene, and text and fps point into it without owning anything, so
// pointers kept from an earlier Make are dead. The counter sits on its own object because it
// switches its text's object off.
class FpsCounter : public ::testing::Test {
 protected:
  void Make(float frameSeconds) {
    world = std::make_unique<HeadlessScene>(frameSeconds);
    text = &world->Create("Text").AddComponent<host::Text>("", 10.0f, host::Color(1.0f));
    fps = &world->Create("Fps").AddComponent<FPS>(text);
  }
  std::unique_ptr<HeadlessScene> world;
  host::Text* text = nullptr;
  FPS* fps = nullptr;
};

TEST_F(FpsCounter, WindowsCloseAtOrPast0_3sAndShowTheMeanRate) {
  struct Case {
    float frame;
    int closesOn;
    const char* shows;
  };
  // Rates are cut to whole numbers: 1 / 0.016 is 62.5 and shows 62, while 1/60 as a float is
  // slightly over a sixtieth and shows 59. At 0.016 s a window needs 19 frames, as 18 make only
  // 0.288 s.
  for (const Case& c :
       {Case{0.1f, 3, "10"}, Case{0.02f, 16, "50"}, Case{0.016f, 19, "62"}, Case{1.0f / 60.0f, 18, "59"}}) {
    Make(c.frame);
    for (int i = 1; i < c.closesOn; ++i) {
      world->Step();
      ASSERT_EQ(text->text, "") << c.frame << " frame " << i;
    }
    world->Step();
    EXPECT_EQ(text->text, c.shows) << c.frame;
    EXPECT_EQ(fps->count(), 0) << "the window starts over";
    // Cleared by hand, because the next window writes the same number and would otherwise go
    // unnoticed.
    text->text.clear();
    world->Step(c.closesOn - 1);
    EXPECT_EQ(text->text, "") << "the next window is as long: no excess carried over";
    world->Step();
    EXPECT_EQ(text->text, c.shows) << c.frame;
  }
}

TEST_F(FpsCounter, HidesItsTextAndAsksFor60FramesASecond) {
  // Set to something else first, so the 60 read below must come from the counter.
  host::Time::SetTargetFrameRate(-1);
  Make(0.1f);
  EXPECT_FALSE(text->gameObject().activeSelf());
  world->Step();
  EXPECT_EQ(host::Time::targetFrameRate(), 60);
}

// 60.5 and 61.5 are means of two frames, 60 + 61 and 61 + 62; halves go to the even side. A
// time scale of 10 makes the two real frames fill a 0.3 s window of frame time.
TEST_F(FpsCounter, HalvesRoundToEven) {
  struct Case {
    float first, second;  // real frame times
    float rates;          // their truncated rates, summed
    const char* shows;
  };
  for (const Case& c : {Case{0.01653f, 0.01630f, 121.0f, "60"}, Case{0.01630f, 0.01605f, 123.0f, "62"}}) {
    Make(0.1f);
    host::Time::SetTimeScale(10.0f);
    // Checks the inputs themselves: if float rounding moved either rate across a whole number, the
    // mean would no longer be a half.
    ASSERT_EQ(std::trunc(1.0f / c.first) + std::trunc(1.0f / c.second), c.rates);
    // Scaled by ten, the first frame fills 0.165 s of the window and the second takes it to about
    // 0.328 s, which closes it.
    world->scene().Step(c.first);
    ASSERT_EQ(text->text, "");
    world->scene().Step(c.second);
    EXPECT_EQ(text->text, c.shows);
    host::Time::SetTimeScale(1.0f);
  }
}

// A frame of no real time has no rate: it is left out rather than counted as infinite.
TEST_F(FpsCounter, AFrameOfNoRealTimeIsLeftOutOfTheMean) {
  Make(0.1f);
  world->scene().Step(0.0f);
  EXPECT_EQ(fps->count(), 0);
  // Three frames of 0.1 s fill a window. An infinite rate kept from the empty frame would have
  // spoiled the mean of 10.
  world->Step(3);
  EXPECT_EQ(text->text, "10");
}

}  // namespace
