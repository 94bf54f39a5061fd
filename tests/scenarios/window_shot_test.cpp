// The window through the executable under an X server (skipped without one): the same
// script and seed give the same picture byte for byte, frame N of a window run is the same
// moment as frame N headless (their traces agree), and later frames show something else;
// closing the window (SDL turns Ctrl-C into the same quit) ends the run cleanly, progress
// saved.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include <chrono>
#include <thread>

#include "tests/scenarios/headless_run.h"

extern char** environ;

namespace scenario {
namespace {

class WindowShot : public HeadlessRun {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set); scripts/test starts Xvfb";
    HeadlessRun::SetUp();
    // In a sanitizer build the game leaks nothing of its own, but Mesa's software GL leaks from
    // modules it unloads at exit, where no suppression can name them: leaks go unchecked in
    // the window runs (every access is still checked).
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", ((asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
  }
  int Shot(const std::string& png, int frame, const std::string& trace) {
    return Game(
        {"--script", ORBIT_SOURCE_DIR "/scripts/shots/play-drag.jsonl", "--seed", "2", "--screenshot", Path(png),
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

TEST_F(WindowShot, SecondsBoundTheGameTimeOfARealTimeWindow) {
  // Frames in a real-time window last as long as they take (software GL: longer than 1/60 s),
  // so the run ends on game time, at the first frame that reaches it.
  ASSERT_EQ(
      Game({"--autoplay", "--seconds", "1.5", "--levels-dir", Path("levels"), "--prefs", Path("prefs.json")}, &err_), 0)
      << err_;
  const std::string out = Read("out.txt");
  const std::size_t at = out.find(" s of game time)");
  ASSERT_NE(at, std::string::npos) << out;
  const double gameTime = std::stod(out.substr(out.rfind('(', at) + 1));
  EXPECT_GE(gameTime, 1.5) << out;
  EXPECT_LE(gameTime, 1.5 + 1.0 / 3.0 + 1e-3) << "one frame at most past it (a frame is capped at 1/3 s): " << out;
}

TEST_F(WindowShot, ClosingTheWindowEndsTheRunCleanlyWithProgressSaved) {
  // The bot presses start after a second on the menu, which counts and saves a level start.
  const std::string prefs = Path("prefs.json"), out = Path("run-out.txt"), err = Path("run-err.txt");
  std::vector<std::string> args{ORBIT_STRIKE_EXE, "--autoplay", "--levels-dir", Path("levels"), "--prefs", prefs};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&files);

  // Real time now: wait until the start has been saved, then close.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (Read("prefs.json").find("LevelCount") == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << Read("run-err.txt");
  EXPECT_EQ(WEXITSTATUS(status), 0) << Read("run-err.txt");
  EXPECT_NE(Read("run-out.txt").find("in a window until it was closed"), std::string::npos) << Read("run-out.txt");
  const json saved = json::parse(Read("prefs.json"));
  EXPECT_EQ(saved.value("LevelCount", 0), 1) << saved.dump();
}

}  // namespace
}  // namespace scenario
