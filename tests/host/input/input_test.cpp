#include "host/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
};

// One frame of the button as the game sees it: 'D' went down (and is held), 'H' held,
// 'U' went up, '.' nothing; '?' for a combination that should never happen.
char Seen() {
  const bool down = Input::GetMouseButtonDown(0), held = Input::GetMouseButton(0), up = Input::GetMouseButtonUp(0);
  if (down && held && !up) return 'D';
  if (!down && held && !up) return 'H';
  if (!down && !held && up) return 'U';
  if (!down && !held && !up) return '.';
  return '?';
}

struct ButtonCase {
  const char* name;
  std::vector<std::string> feeds;  // per frame, what is fed before its latch: 'p' press, 'r' release
  std::string expected;            // per frame, Seen() after the latch
};

TEST_F(InputTest, ButtonEdgesFollowTheFeedOneChangeAFrame) {
  const ButtonCase cases[] = {
      {"press, hold, release", {"p", "", "", "r", ""}, "DHHU."},
      {"click between two latches", {"pr", "", ""}, "DU."},
      {"release and press again while held", {"p", "", "rp", "", ""}, "DHUDH"},
      {"a click in each of two intervals", {"pr", "pr", "", "", ""}, "DUDU."},
      {"many clicks in one interval count as one", {"prprpr", "", "", ""}, "DU.."},
      {"press fed twice is one press", {"pp", "", "r"}, "DHU"},
      {"click then hold", {"prp", "", "", ""}, "DUDH"},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    Input::Reset();
    bool pressed = false;
    std::string seen;
    for (const std::string& feeds : c.feeds) {
      for (char f : feeds) {
        pressed = f == 'p';
        Input::FeedPointer(Vec2(10.0f, 10.0f), pressed);
      }
      Input::Latch();
      seen += Seen();
    }
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(InputTest, OnlyButtonZeroExists) {
  Input::FeedPointer(Vec2(0.0f), true);
  Input::Latch();
  for (int button : {-1, 1, 2}) {
    EXPECT_FALSE(Input::GetMouseButtonDown(button));
    EXPECT_FALSE(Input::GetMouseButton(button));
  }
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Input::FeedPointer(Vec2(0.0f), false);
  Input::Latch();
  EXPECT_FALSE(Input::GetMouseButtonUp(1));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, AxesAreTheHeldPointersMovementSinceTheLastFrameScaled) {
  Input::FeedPointer(Vec2(100.0f, 200.0f), true);
  Input::Latch();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "the first position is not a movement";
  EXPECT_EQ(Input::mousePosition(), Vec2(100.0f, 200.0f));

  // Several feeds in one interval: the last position wins and the movement adds up.
  Input::FeedPointer(Vec2(104.0f, 150.0f), true);
  Input::FeedPointer(Vec2(120.0f, 190.0f), true);
  EXPECT_EQ(Input::mousePosition(), Vec2(100.0f, 200.0f)) << "a feed shows only at the latch";
  Input::Latch();
  EXPECT_EQ(Input::mousePosition(), Vec2(120.0f, 190.0f));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 20.0f * Input::kAxisPerPixel);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -10.0f * Input::kAxisPerPixel);
  EXPECT_EQ(Input::GetAxis("Mouse Z"), 0.0f);
  EXPECT_EQ(Input::GetAxis("mouse x"), 0.0f);

  Input::Latch();  // nothing fed: the pointer did not move
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
  EXPECT_EQ(Input::mousePosition(), Vec2(120.0f, 190.0f));
}

// A touch screen has no hover: each touch lands wherever it lands. Neither the jump to a new
// press nor movement while released may reach the aim.
TEST_F(InputTest, APressAndAReleasedPointerMoveNoAxis) {
  struct Step {
    Vec2 at;
    bool pressed;
    float axisX;
  };
  const Step steps[] = {
      {{100, 100}, true, 0.0f},   // first press
      {{130, 100}, true, 30.0f},  // drag
      {{140, 100}, false, 0.0f},  // release frame, moved
      {{400, 900}, false, 0.0f},  // released pointer moves (a mouse hovering)
      {{100, 400}, true, 0.0f},   // a new press 300 px away from the last position
      {{90, 400}, true, -10.0f},  // and only its drag counts
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.at.x << "," << step.at.y << (step.pressed ? " held" : " up"));
    Input::FeedPointer(step.at, step.pressed);
    Input::Latch();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), step.axisX * Input::kAxisPerPixel);
    EXPECT_EQ(Input::mousePosition(), step.at);
  }
  EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
}

TEST_F(InputTest, ResetInputAxesClearsAxesAndEdgesForThisFrameOnly) {
  Input::FeedPointer(Vec2(0.0f), true);
  Input::Latch();
  ASSERT_TRUE(Input::GetMouseButtonDown(0));
  Input::ResetInputAxes();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0)) << "the button is still held";

  Input::FeedPointer(Vec2(30.0f, 40.0f), true);
  Input::Latch();
  ASSERT_NE(Input::GetAxis("Mouse X"), 0.0f);
  Input::ResetInputAxes();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
  EXPECT_EQ(Input::mousePosition(), Vec2(30.0f, 40.0f));

  // The next frame reads normally again.
  Input::FeedPointer(Vec2(35.0f, 40.0f), false);
  Input::Latch();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Input::FeedPointer(Vec2(35.0f, 40.0f), true);
  Input::Latch();
  Input::FeedPointer(Vec2(40.0f, 40.0f), true);
  Input::Latch();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f * Input::kAxisPerPixel);
}

TEST_F(InputTest, SwitchesAndScreenSizeAreStored) {
  EXPECT_TRUE(Input::multiTouchEnabled());
  Input::SetMultiTouchEnabled(false);
  EXPECT_FALSE(Input::multiTouchEnabled());
  Input::SetScreenSize(Vec2(1080.0f, 1920.0f));
  EXPECT_EQ(Input::screenSize(), Vec2(1080.0f, 1920.0f));
}

}  // namespace
}  // namespace host
