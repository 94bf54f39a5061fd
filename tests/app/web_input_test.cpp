// The browser frontend's plain parts, tested natively: its touches made into the one pointer
// and its page query.
#include <gtest/gtest.h>

#include <sstream>

#include "app/web/touch_pointer.h"
#include "app/web/web_page.h"
#include "host/ui/ui_pointer.h"

namespace app {
namespace {

// UiPointer keeps state shared across the process, so it is reset on both sides of each test and
// nothing held leaks into the next. The height must be set before any event, because rows arrive
// counted from the top: with 844, row 44 becomes 844 - 44 = 800.
class TouchPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::UiPointer::Reset();
    pointer.SetHeight(844.0f);
  }
  void TearDown() override { host::UiPointer::Reset(); }
  TouchPointer pointer;
};

// Each call returns whether the event was taken for the pointer. Finger 7 owns it from its down to
// its up, and finger 8 is refused by its id throughout.
TEST_F(TouchPointerTest, TheFirstFingerIsThePointerUntilItLifts) {
  EXPECT_TRUE(pointer.FingerDown(7, 100.0f, 44.0f));
  EXPECT_TRUE(pointer.down());
  EXPECT_EQ(pointer.position(), host::Vec2(100.0f, 800.0f)) << "rows count from the bottom";
  EXPECT_FALSE(pointer.FingerDown(8, 300.0f, 300.0f)) << "a second finger is ignored";
  EXPECT_FALSE(pointer.FingerMove(8, 310.0f, 300.0f));
  EXPECT_FALSE(pointer.FingerUp(8, 310.0f, 300.0f));
  EXPECT_TRUE(pointer.down()) << "the second finger's lift does not lift the pointer";
  EXPECT_FALSE(pointer.MouseDown(5.0f, 5.0f)) << "the mouse waits while a finger holds";
  EXPECT_FALSE(pointer.MouseMove(5.0f, 5.0f));
  EXPECT_TRUE(pointer.FingerMove(7, 120.0f, 144.0f));
  EXPECT_EQ(pointer.position(), host::Vec2(120.0f, 700.0f));
  EXPECT_TRUE(pointer.FingerUp(7, 120.0f, 144.0f));
  EXPECT_FALSE(pointer.down());
  // Finger 8 was refused earlier, but that is not held against it; a new down is enough.
  EXPECT_TRUE(pointer.FingerDown(8, 1.0f, 2.0f)) << "once lifted, the next finger takes it";
}

TEST_F(TouchPointerTest, ACancelledTouchOrAHiddenPageLetsGo) {
  pointer.FingerDown(1, 10.0f, 10.0f);
  // Only the finger that holds the pointer can cancel it, so an id that never took it changes
  // nothing.
  EXPECT_FALSE(pointer.FingerCancel(2));
  EXPECT_TRUE(pointer.FingerCancel(1));
  EXPECT_FALSE(pointer.down());
  EXPECT_FALSE(pointer.fingerHeld());
  pointer.MouseDown(50.0f, 60.0f);
  // Lift needs no matching MouseUp, which may never come once the page is hidden.
  pointer.Lift();
  EXPECT_FALSE(pointer.down());
  EXPECT_TRUE(pointer.MouseDown(50.0f, 60.0f)) << "after Lift the pointer is free again";
}

TEST_F(TouchPointerTest, TheMouseIsThePointerWhileNoFingerHoldsIt) {
  EXPECT_FALSE(pointer.MouseUp(1.0f, 1.0f)) << "an up with nothing down is no event";
  // A move with no button pressed is still taken: it places the pointer without pressing it.
  EXPECT_TRUE(pointer.MouseMove(10.0f, 44.0f));
  EXPECT_FALSE(pointer.down());
  EXPECT_TRUE(pointer.MouseDown(10.0f, 44.0f));
  EXPECT_FALSE(pointer.FingerDown(3, 1.0f, 1.0f)) << "a finger waits while the mouse button is down";
  // The release also carries a position, so the pointer ends at x 12 rather than where it was
  // pressed.
  EXPECT_TRUE(pointer.MouseUp(12.0f, 44.0f));
  EXPECT_EQ(pointer.position(), host::Vec2(12.0f, 800.0f));
}

TEST(PageQuery, ReadsTheOptionsAndKeepsDefaultsForBadValues) {
  // What one query should give; complaint says whether anything is written to the error stream.
  // The last two fields have defaults, so rows that don't touch speed or draw leave them out.
  struct Case {
    const char* query;
    bool autoplay;
    std::uint64_t seed;
    bool fixed;
    long long frames;
    bool splash;
    bool complaint;
    int speed = 1;
    bool draw = true;
  };
  // The largest 64-bit seed is accepted, while one more overflows, keeps seed 1 and draws a
  // complaint. A valid frames or speed also turns the fixed step on and the splash off, as fixed=1
  // does. Unknown keys and empty parts pass silently, and 16 is accepted as a speed where 17 is
  // not.
  const Case cases[] = {
      {"", false, 1, false, 0, true, false},
      {"autoplay=1&seed=7", true, 7, false, 0, true, false},
      {"?autoplay&seed=18446744073709551615", true, 18446744073709551615ull, false, 0, true, false},
      {"seed=18446744073709551616", false, 1, false, 0, true, true},
      {"seed=-3&autoplay=yes", false, 1, false, 0, true, true},
      {"frames=400&autoplay=1", true, 1, true, 400, false, false},
      {"frames=0", false, 1, false, 0, true, true},
      {"fixed=1", false, 1, true, 0, false, false},
      {"splash=0&other=x&&", false, 1, false, 0, false, false},
      {"autoplay=1&speed=4", true, 1, true, 0, false, false, 4},
      {"speed=17", false, 1, false, 0, true, true},
      {"frames=3600&speed=16&draw=0", false, 1, true, 3600, false, false, 16, false},
      {"draw=maybe", false, 1, false, 0, true, true},
  };
  for (const Case& c : cases) {
    // A new stream for each query, so one row's complaint cannot count for the next.
    std::ostringstream err;
    const WebPageOptions o = ParsePageQuery(c.query, err);
    EXPECT_EQ(o.autoplay, c.autoplay) << c.query;
    EXPECT_EQ(o.seed, c.seed) << c.query;
    EXPECT_EQ(o.fixedStep, c.fixed) << c.query;
    EXPECT_EQ(o.stopAtFrame, c.frames) << c.query;
    EXPECT_EQ(o.splash, c.splash) << c.query;
    EXPECT_EQ(o.speed, c.speed) << c.query;
    EXPECT_EQ(o.draw, c.draw) << c.query;
    EXPECT_EQ(!err.str().empty(), c.complaint) << c.query << ": " << err.str();
  }
}

}  // namespace
}  // namespace app
