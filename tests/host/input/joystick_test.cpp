#include "host/input/joystick.h"

#include <gtest/gtest.h>

#include "host/core/scene.h"
#include "host/input/input.h"

namespace host {
namespace {

class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }

  // One frame of pointer: what is fed before the latch.
  void Frame(Vec2 position, bool pressed) {
    Input::FeedPointer(position, pressed);
    Input::Latch();
  }

  Scene scene_;
  Joystick& stick_ = scene_.CreateObject("Joystick").AddComponent<Joystick>();
};

void ExpectNear(Vec2 a, Vec2 b) { EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-5f) << a.x << "," << a.y; }

TEST_F(JoystickTest, AppearsWhereThePressBeginsAndReportsTheDragOverItsRadius) {
  // 540 x 960: the radius is 0.125 of 540 = 67.5 pixels.
  ASSERT_FLOAT_EQ(stick_.radiusPixels(), 67.5f);
  struct Step {
    Vec2 pointer;
    bool pressed;
    Vec2 expected;
    bool shown;
  } steps[] = {
      {{50, 50}, false, {0, 0}, false},                      // hovering does nothing
      {{100, 200}, true, {0, 0}, true},                      // appears under the finger
      {{133.75f, 200}, true, {0.5f, 0}, true},               // half the radius to the right
      {{100, 132.5f}, true, {0, -1}, true},                  // exactly the radius down
      {{300, 400}, true, {0.70710678f, 0.70710678f}, true},  // far out: clamped to the circle
      {{300, 400}, false, {0, 0}, false},                    // released
      {{400, 800}, true, {0, 0}, true},                      // a new press moves the centre
      {{400 - 33.75f, 800 + 33.75f}, true, {-0.5f, 0.5f}, true},
  };
  for (const Step& s : steps) {
    Frame(s.pointer, s.pressed);
    ExpectNear(stick_.Direction(), s.expected);
    EXPECT_EQ(stick_.isShown(), s.shown);
  }
  EXPECT_EQ(stick_.center(), Vec2(400, 800));
  ExpectNear(stick_.knob(), Vec2(400 - 33.75f, 800 + 33.75f));

  // Clamped, the knob stays on the rim.
  Frame({400 + 500, 800}, true);
  ExpectNear(stick_.knob(), Vec2(400 + 67.5f, 800));
}

TEST_F(JoystickTest, SameShareOfTheScreenDeflectsAlikeAtAnySize) {
  Input::SetScreenSize({1080, 1920});
  Frame({500, 500}, true);
  Frame({500 + 67.5f, 500}, true);  // a quarter of the doubled radius
  ExpectNear(stick_.Direction(), {0.5f, 0});
}

TEST_F(JoystickTest, SwitchedOffReportsNothing) {
  Frame({100, 100}, true);
  Frame({150, 100}, true);
  ASSERT_GT(stick_.Direction().x, 0.0f);

  stick_.SetEnabled(false);
  EXPECT_EQ(stick_.Direction(), Vec2(0.0f));
  EXPECT_FALSE(stick_.isShown());
  stick_.SetEnabled(true);
  stick_.gameObject().SetActive(false);
  EXPECT_EQ(stick_.Direction(), Vec2(0.0f));
  stick_.gameObject().SetActive(true);
  EXPECT_GT(stick_.Direction().x, 0.0f) << "the held press counts again once it is back on";
}

TEST_F(JoystickTest, AClickBetweenTwoFramesShowsForOneFrameThenReleases) {
  Input::FeedPointer({200, 200}, true);
  Input::FeedPointer({260, 200}, false);
  Input::Latch();
  // The press is seen this frame at the last fed position, which is where it began.
  EXPECT_TRUE(stick_.isShown());
  EXPECT_EQ(stick_.Direction(), Vec2(0.0f));
  Input::Latch();
  EXPECT_FALSE(stick_.isShown());
}

}  // namespace
}  // namespace host
