// The command line, in-process: help, option faults, the level check alone, and input faults
// stopping the run before the progress file is opened. One Run per test (its own process).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runner.h"
#include "app/window_frontend.h"
#include "tests/support/native_only.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int code;
  std::string out;
  std::string err;
};

// Puts the program's name in front, so callers list options only, and captures both streams.
// Setting frontend.window makes a run that wants a window call RunWindow in this process instead
// of looking for a separate executable.
Result RunGame(std::vector<std::string> args) {
  args.insert(args.begin(), "orbit-strike");
  std::ostringstream out, err;
  app::Frontend frontend;
  frontend.window = &app::RunWindow;
  int code = app::Run(args, out, err, frontend);
  return {code, out.str(), err.str()};
}

// The process id and test name keep tests that run side by side apart. Call it only inside a
// running test, since current_test_info() is null elsewhere. A second call in the same test gives
// the same path, emptied again.
fs::path TempDir() {
  fs::path dir = fs::temp_directory_path() / ("orbit-app-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Looks for the option names only, so the help's wording can change freely; a renamed or dropped
// option fails here.
TEST(Runner, HelpListsTheOptionsAndExitsZero) {
  Result r = RunGame({"--help"});
  EXPECT_EQ(r.code, 0);
  for (const char* option : {"--headless", "--frames", "--seconds", "--seed", "--prefs", "--script", "--trace",
                             "--positions", "--log", "--screen", "--check-levels", "--levels-dir", "--levels"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

// Rows are either a bad value or unknown option, or options that do not go together. A fault must
// also leave a message on the error stream, not just the exit code.
TEST(Runner, OptionFaultsExitTwo) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--bogus"},
           {"--frames", "x"},
           {"--frames", "-3"},
           {"--seconds", "-1"},
           {"--check-levels", ORBIT_LEVELS_SOURCE_DIR, "--frames", "3"},
           {"--levels", "0"},
           {"--levels", "x"},
           {"--check-levels", ORBIT_LEVELS_SOURCE_DIR, "--levels", "1"},
           {"--screen", "/tmp/orbit-screen-unused.json"},
           {"--check-levels", ORBIT_LEVELS_SOURCE_DIR, "--screen", "/tmp/orbit-screen-unused.json"},
           {"--logic-times"},  // times a headless run only
           {"--check-levels", ORBIT_LEVELS_SOURCE_DIR, "--headless", "--logic-times"}}) {
    Result r = RunGame(args);
    EXPECT_EQ(r.code, app::kExitBadInput) << args[0];
    EXPECT_FALSE(r.err.empty()) << args[0];
  }
}

TEST(Runner, CheckLevelsOnTheShippedLevelsPrintsOneLine) {
  Result r = RunGame({"--check-levels", ORBIT_LEVELS_SOURCE_DIR});
  EXPECT_EQ(r.code, 0) << r.err;
  // rfind with position 0 can match only at the start, so this is a prefix test: the line must
  // open with the folder as it was given.
  EXPECT_EQ(r.out.rfind(std::string(ORBIT_LEVELS_SOURCE_DIR) + ": ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find(" levels OK ("), std::string::npos) << r.out;
  // One newline in all means nothing else was printed, such as a line per level.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
}

TEST(Runner, CheckLevelsReportsEveryFault) {
  fs::path dir = TempDir();
  // 01 and 02 read well but cannot be won: the rules' lines come with the format's.
  std::ofstream(dir / "01-a.json") << R"({"levelCenter": [0, 0, 0], "enemyCount": 0})";
  std::ofstream(dir / "02-b.json") << R"({"levelCenter": [0, 0, 0], "enemyCount": 1,
    "enemies": [{"id": "e", "position": [0, 0, 0], "gun": {"delayBetweenShots": 0.001}}]})";
  // Three faults of different kinds in one file: a short array, a number out of range and an
  // unknown key. Finding all three shows that the check goes on after the first.
  std::ofstream(dir / "03-c.json") << R"({"levelCenter": [0, 0], "enemyCount": -1, "boss": 1})";
  Result r = RunGame({"--check-levels", dir.string()});
  EXPECT_EQ(r.code, app::kExitBadInput);
  const std::string file = (dir / "03-c.json").string();
  // The closing newline pins the whole message, not just its beginning.
  EXPECT_NE(r.err.find(file + ": /levelCenter: expected an array of 3 numbers, got 2 values\n"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(file + ": /enemyCount: out of range: -1"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(file + ": /boss: unknown key\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find((dir / "01-a.json").string() + ": /enemies: the level has no enemy"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find((dir / "02-b.json").string() + ": /enemies/0/gun/delayBetweenShots: is 0.001, below one frame"),
            std::string::npos)
      << r.err;
  // One fault from 01, one from 02 and three from 03 make the 5, so a fault reported twice or an
  // extra one fails here too.
  EXPECT_NE(r.err.find("5 faults in the level files"), std::string::npos) << r.err;
  fs::remove_all(dir);
}

TEST(Runner, BadScriptStopsTheRunBeforeTheProgressFile) {
  fs::path dir = TempDir();
  // The first line is valid and the fault sits on the second, so the \":2:\" expected below shows
  // that script lines are counted from 1.
  std::ofstream(dir / "s.jsonl") << "{\"frame\": 1, \"down\": true}\n{\"frame\": 2, \"press\": \"Fire\"}\n";
  Result r = RunGame({"--headless", "--prefs", (dir / "prefs.json").string(), "--script", (dir / "s.jsonl").string()});
  EXPECT_EQ(r.code, app::kExitBadInput);
  EXPECT_NE(r.err.find((dir / "s.jsonl").string() + ":2: /press: unknown button \"Fire\""), std::string::npos) << r.err;
  // The run was given this path, so its absence shows that the script was rejected before any
  // progress was written.
  EXPECT_FALSE(fs::exists(dir / "prefs.json"));
  fs::remove_all(dir);
}

TEST(Runner, UnwritableOutputIsBadInputAndLeavesProgressAlone) {
  for (const char* option : {"--trace", "--positions"}) {
    fs::path dir = TempDir();
    // The folder \"no\" is never created, so the output file inside it cannot be opened.
    Result r =
        RunGame({"--headless", "--prefs", (dir / "prefs.json").string(), option, (dir / "no" / "t.jsonl").string()});
    EXPECT_EQ(r.code, app::kExitBadInput) << option;
    // option[2] is the first letter after the two dashes: 't' for --trace, 'p' for --positions.
    const std::string what = std::string("cannot write the ") + (option[2] == 't' ? "trace" : "positions") + " file";
    EXPECT_NE(r.err.find(what), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "prefs.json")) << option;
    fs::remove_all(dir);
  }
  // A screenshot's path too, before any window opens (none can here).
  fs::path dir = TempDir();
  ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  Result r = RunGame({"--prefs", (dir / "prefs.json").string(), "--screenshot", (dir / "no" / "s.png").string()});
  // With the video driver set to a name SDL does not know, going on to the window would end in
  // kExitFailure; kExitBadInput therefore shows that the path was checked first.
  EXPECT_EQ(r.code, app::kExitBadInput);
  EXPECT_NE(r.err.find("cannot write the screenshot"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "prefs.json"));
  // A writable one leaves no file behind when the run cannot draw it.
  r = RunGame({"--prefs", (dir / "prefs.json").string(), "--screenshot", (dir / "s.png").string()});
  // Now the path passes its check and the run gets as far as the window, hence the other exit
  // code.
  EXPECT_EQ(r.code, app::kExitFailure) << r.err;
  EXPECT_FALSE(fs::exists(dir / "s.png"));
  fs::remove_all(dir);
}

TEST(Runner, WithoutHeadlessAndNoVideoSaysWhyAndPointsAtHeadless) {
  ORBIT_NATIVE_ONLY("a window (SDL)");
  fs::path dir = TempDir();
  ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);  // no window can open, display or not
  // Without --headless the run needs a window. The message has to give both SDL's failure and the
  // way round it, and the progress file must not appear.
  Result r = RunGame({"--frames", "2", "--prefs", (dir / "prefs.json").string()});
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("cannot start SDL video"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("use --headless"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "prefs.json"));
  fs::remove_all(dir);
}

TEST(Runner, ScreenshotOptionsAreCheckedBeforeAnythingRuns) {
  struct Case {
    std::vector<std::string> args;
    // Text that the error stream must contain; a part of the message is enough.
    const char* says;
  };
  // The size rows cover a missing height, a width below 200 and a height above 8192. Frame 0 is
  // refused because --at-frame counts from 1.
  const Case cases[] = {
      {{"--screenshot", "x.png", "--headless"}, "cannot be used with --headless"},
      {{"--at-frame", "3"}, "--at-frame needs --screenshot"},
      {{"--screenshot", "x.png", "--at-frame", "0"}, "--at-frame: \"0\" is not an integer from 1 to 1000000000"},
      {{"--check-levels", ".", "--screenshot", "x.png"}, "takes no --screenshot"},
      {{"--window-size", "960x600", "--headless"}, "--window-size sizes the window; it cannot be used with --headless"},
      {{"--window-size", "960"}, "--window-size: \"960\" is not WxH, each a whole number from 200 to 8192"},
      {{"--window-size", "100x600"}, "is not WxH"},
      {{"--window-size", "960x99999"}, "is not WxH"},
  };
  for (const Case& c : cases) {
    Result r = RunGame(c.args);
    // Checked along with the text, because a run that failed later for want of a window could also
    // print an error.
    EXPECT_EQ(r.code, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(Runner, LogicTimesCoverEveryFrameOfAHeadlessRun) {
  fs::path dir = TempDir();
  Result r = RunGame(
      {"--headless", "--frames", "40", "--autoplay", "--logic-times", "--prefs", (dir / "prefs.json").string()});
  EXPECT_EQ(r.code, 0) << r.err;
  // The text stops before the median because times differ from run to run; what is fixed is the
  // count, 40, equal to the frames asked for, so no frame may go unmeasured.
  EXPECT_NE(r.out.find("orbit-strike: game logic per frame over 40 frames: median "), std::string::npos) << r.out;
  fs::remove_all(dir);
}

TEST(Runner, LevelsDirDefaultsToTheSourceTreeFromABuildTree) {
  // FindLevelsDir records here the places it looked in, in order, which lets the test check the
  // search as well as its result.
  std::vector<fs::path> tried;
  std::optional<fs::path> dir = app::FindLevelsDir(tried);
  ASSERT_TRUE(dir);
  EXPECT_EQ(*dir, fs::path(ORBIT_LEVELS_SOURCE_DIR));
  // Two entries mean the first place had no levels, so this test relies on there being no such
  // folder beside its own executable.
  ASSERT_EQ(tried.size(), 2u);  // beside the executable first, then the source tree
  EXPECT_EQ(tried[0].filename(), "levels");
}

}  // namespace

namespace {

// Built without a window frontend, a run that wants a window looks for orbit-strike-window
// beside the executable (here the test's own folder, which has none) and says why it cannot go on.
TEST(Runner, WindowRunWithNoWindowExecutableBesideItSaysWhy) {
  fs::path dir = TempDir();
  std::ostringstream out, err;
  // Calls Run directly and without a frontend, because RunGame would supply RunWindow and the
  // search for the executable would not be reached.
  const int code = app::Run({"orbit-strike", "--frames", "2", "--prefs", (dir / "prefs.json").string()}, out, err);
  EXPECT_EQ(code, app::kExitFailure) << err.str();
  EXPECT_NE(err.str().find("cannot start the window frontend"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("use --headless"), std::string::npos) << err.str();
  // A failed search must leave no progress file behind, as with a window that cannot open.
  EXPECT_FALSE(fs::exists(dir / "prefs.json"));
  fs::remove_all(dir);
}

}  // namespace
