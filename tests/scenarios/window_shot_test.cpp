// Screenshots through the executable under an X server (skipped without one): the same
// script and seed give the same picture byte for byte, frame N of a window run is the same
// moment as frame N headless (their traces agree), and later frames show something else.
#include "tests/scenarios/headless_run.h"

namespace scenario {
namespace {

class WindowShot : public HeadlessRun {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set); scripts/test starts Xvfb";
    HeadlessRun::SetUp();
  }
  int Shot(const std::string& png, int frame, const std::string& trace) {
    return Game({"--script", ORBIT_SOURCE_DIR "/scripts/shots/play-drag.jsonl", "--seed", "2", "--screenshot", Path(png),
                 "--at-frame", std::to_string(frame), "--trace", Path(trace), "--prefs", Path(png + ".prefs")},
                &err_);
  }
  std::string err_;
};

TEST_F(WindowShot, TheSameScriptAndSeedGiveTheSamePictureAtTheHeadlessMoment) {
  ASSERT_EQ(Shot("a.png", 120, "a.jsonl"), 0) << err_;
  ASSERT_EQ(Shot("b.png", 120, "b.jsonl"), 0) << err_;
  const std::string a = Read("a.png");
  ASSERT_GT(a.size(), 8u);
  EXPECT_EQ(a.substr(1, 3), "PNG");
  EXPECT_TRUE(a == Read("b.png")) << "the same moment drawn twice differs";

  ASSERT_EQ(Shot("c.png", 150, "c.jsonl"), 0) << err_;
  EXPECT_FALSE(a == Read("c.png")) << "the rig orbits between frames 120 and 150";

  ASSERT_EQ(Game({"--headless", "--script", ORBIT_SOURCE_DIR "/scripts/shots/play-drag.jsonl", "--seed", "2",
                  "--frames", "120", "--trace", Path("h.jsonl"), "--prefs", Path("h.prefs")},
                 &err_),
            0)
      << err_;
  EXPECT_EQ(Read("a.jsonl"), Read("h.jsonl"));
  EXPECT_NE(Read("a.jsonl").find("Level::startThisLevel"), std::string::npos) << "the script started the level";
}

}  // namespace
}  // namespace scenario
