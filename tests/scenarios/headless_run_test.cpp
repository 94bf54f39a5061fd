// Whole runs of the orbit-strike executable, as a subprocess each (the game's static state
// lasts a process): the first frame's announcements, byte-identical traces for the same seed
// and script, and a broken level folder that stops the game without touching progress.
#include "tests/scenarios/headless_run.h"

namespace {

using nlohmann::json;
using scenario::HeadlessRun;
namespace fs = std::filesystem;

TEST_F(HeadlessRun, FirstFrameShowsTheMenuThenAnnouncesTheLevel) {
  ASSERT_EQ(Game({"--headless", "--frames", "3", "--seed", "7", "--levels-dir", Path("levels"), "--prefs",
                  Path("prefs.json"), "--trace", Path("trace.jsonl")}),
            0);
  std::vector<json> trace = TraceLines("trace.jsonl");
  ASSERT_EQ(trace.size(), 5u) << Read("trace.jsonl");
  // The level's enemy wakes as the level is built, before the level announces itself.
  EXPECT_EQ(trace[0], json::parse(R"({"frame": 1, "time": 0.016667, "channel": "Enemy::EnemyAwakening", "args": []})"));
  EXPECT_EQ(trace[1], json::parse(R"({"frame": 1, "time": 0.016667, "channel": "UIManager::enableScreen",
                                      "args": ["MainMenuScreen"]})"));
  EXPECT_EQ(trace[2], json::parse(R"({"frame": 1, "time": 0.016667, "channel": "Level::loadedLevel", "args": []})"));
  // The first level: centre node, orbit radius, pitch and height limits.
  EXPECT_EQ(trace[3], json::parse(R"({"frame": 1, "time": 0.016667, "channel": "SceneController::loaded",
                                      "args": ["LevelCenter", 11, [-1, 1], [-2, 2]]})"));
  // The controller has placed the player and names its body.
  EXPECT_EQ(trace[4], json::parse(R"({"frame": 1, "time": 0.016667, "channel": "Controller::sendPlayerTransform",
                                      "args": ["Character"]})"));
}

TEST_F(HeadlessRun, SavedLevelNumberPicksTheTemplate) {
  Write("prefs.json", R"({"Level": 3})");
  ASSERT_EQ(Game({"--headless", "--frames", "1", "--levels-dir", Path("levels"), "--prefs", Path("prefs.json"),
                  "--trace", Path("trace.jsonl")}),
            0);
  std::vector<json> trace = TraceLines("trace.jsonl");
  ASSERT_EQ(trace.size(), 5u);
  EXPECT_EQ(trace[3]["args"], json::parse(R"(["LevelCenter", 13, [-3, 3], [-6, 6]])"));
}

TEST_F(HeadlessRun, SameSeedAndScriptGiveTheSameTraceByteForByte) {
  Write("script.jsonl",
        "{\"frame\": 4, \"press\": \"StartButton\"}\n"
        "{\"frame\": 6, \"pointer\": [270, 480], \"down\": true}\n"
        "{\"frame\": 9, \"pointer\": [400, 500]}\n"  // far enough to orbit
        "{\"frame\": 12, \"down\": false}\n"
        "{\"frame\": 14, \"press\": \"StartButton\"}\n");
  auto run = [&](const std::string& name) {
    return Game({"--headless", "--seconds", "0.5", "--seed", "42", "--levels-dir", Path("levels"), "--prefs",
                 Path(name + "-prefs.json"), "--script", Path("script.jsonl"), "--trace", Path(name + ".jsonl"),
                 "--positions", Path(name + "-positions.jsonl")});
  };
  ASSERT_EQ(run("a"), 0);
  ASSERT_EQ(run("b"), 0);
  const std::string a = Read("a.jsonl");
  EXPECT_EQ(a, Read("b.jsonl"));
  const std::string positions = Read("a-positions.jsonl");
  EXPECT_EQ(positions, Read("b-positions.jsonl"));
  // The drag moved the player, so the positions are not equal for want of content either.
  const std::vector<json> frames = TraceLines("a-positions.jsonl");
  ASSERT_EQ(frames.size(), 30u);
  EXPECT_NE(frames.front()["rig"], frames.back()["rig"]);

  // The trace carries the scripted press, so equal traces are not equal for want of content.
  std::vector<json> lines = TraceLines("a.jsonl");
  ASSERT_EQ(lines.size(), 8u) << a;
  EXPECT_EQ(lines[5], json::parse(R"({"frame": 4, "time": 0.066667, "channel": "Level::startThisLevel", "args": []})"));
  EXPECT_EQ(lines[6]["args"], json::parse(R"(["InGameScreen"])"));
  // The touch in play reaches the tutorial pointer, which wakes the enemies' guns.
  EXPECT_EQ(lines[7],
            json::parse(R"({"frame": 6, "time": 0.1, "channel": "PointerMovement::playerFirstInput", "args": []})"));
}

TEST_F(HeadlessRun, ALevelWonBeforeItsStartIsNamedInTheLevelsReport) {
  // The one enemy stands in the air and falls to its death as the menu shows: won unplayed.
  Write("levels/01-tiny.json", json{{"levelCenter", {0, 1, 0}},
                                    {"distanceFromCenter", 11},
                                    {"enemyCount", 1},
                                    {"enemies", {{{"id", "faller"}, {"position", {0, 6, 0}}, {"gun", json::object()}}}}}
                                   .dump());
  std::string err;
  ASSERT_EQ(Game({"--headless", "--levels", "1", "--levels-dir", Path("levels"), "--prefs", Path("prefs.json")}, &err),
            0)
      << err;
  EXPECT_NE(err.find("orbit-strike: sector 1 (01-tiny): won in "), std::string::npos) << err;
}

TEST_F(HeadlessRun, BrokenLevelFolderExitsTwoAndLeavesProgressAlone) {
  const std::string progress = "{\n  \"Coins\": 120,\n  \"Level\": 2\n}\n";
  Write("prefs.json", progress);
  Write("levels/02-tiny.json", R"({"levelCenter": [0, 1, 0], "enemyCount": 0, "enemies": [{"id": "e1"}]})");
  const auto before = fs::last_write_time(dir_ / "prefs.json");

  std::string err;
  EXPECT_EQ(Game({"--headless", "--frames", "5", "--levels-dir", Path("levels"), "--prefs", Path("prefs.json"),
                  "--trace", Path("trace.jsonl")},
                 &err),
            2);
  EXPECT_EQ(Read("prefs.json"), progress);
  EXPECT_EQ(fs::last_write_time(dir_ / "prefs.json"), before);
  const std::string file = Path("levels/02-tiny.json");
  EXPECT_NE(err.find(file + ": /enemies/0/position: missing required field\n"), std::string::npos) << err;
  EXPECT_NE(err.find(file + ": /enemies/0/gun: missing required field\n"), std::string::npos) << err;
  EXPECT_NE(err.find("saved progress is untouched"), std::string::npos) << err;
}

}  // namespace

namespace {

TEST_F(HeadlessRun, AutoplayStartsTheLevelAfterLookingAtTheMenu) {
  ASSERT_EQ(Game({"--headless", "--autoplay", "--frames", "120", "--levels-dir", Path("levels"), "--prefs",
                  Path("prefs.json"), "--trace", Path("trace.jsonl")}),
            0);
  std::vector<json> trace = TraceLines("trace.jsonl");
  ASSERT_GE(trace.size(), 8u) << Read("trace.jsonl");
  EXPECT_EQ(trace[5]["channel"], "Level::startThisLevel");
  EXPECT_EQ(trace[7]["channel"], "PointerMovement::playerFirstInput") << "then it touches the screen to play";
  EXPECT_EQ(trace[7]["frame"], 64) << "at once: pressed in the frame after the screen shows, seen in the next";
  EXPECT_EQ(trace[6]["channel"], "UIManager::enableScreen");
  EXPECT_EQ(trace[6]["args"], json::parse(R"(["InGameScreen"])"));
  // About a second on the menu first, as a player would look at it.
  EXPECT_GE(trace[5]["time"].get<double>(), 1.0);
  EXPECT_LT(trace[5]["time"].get<double>(), 1.1);
}

// A long run's exit line gives its game time in plain seconds, with the frame statistics too
// (whose own figures once left the stream printing "1.02e+03").
TEST_F(HeadlessRun, TheExitLineGivesPlainSeconds) {
  ASSERT_EQ(Game({"--headless", "--frames", "61000", "--frame-stats", "--levels-dir", Path("levels"), "--prefs",
                  Path("prefs.json")}),
            0);
  const std::string out = Read("out.txt");
  EXPECT_NE(out.find("orbit-strike: ran 61000 frames headless (1016.67 s of game time)"), std::string::npos) << out;
  EXPECT_NE(Read("err.txt").find("orbit-strike: frame 60600 of 61000 (1010 s)"), std::string::npos);
}

}  // namespace

namespace {

using scenario::HeadlessRun;
namespace fs = std::filesystem;

// The loader lists what the headless executable brings in (and runs nothing of it): no window,
// audio or display library, which a window run finds in the executable it hands over to.
TEST_F(HeadlessRun, HeadlessExecutableLoadsNoWindowAudioOrDisplayLibrary) {
  const std::string command = "LD_TRACE_LOADED_OBJECTS=1 '" ORBIT_STRIKE_EXE "' >'" + Path("libs.txt") + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string libs = Read("libs.txt");
  ASSERT_NE(libs.find("libc.so"), std::string::npos) << libs;  // the listing ran
  for (const char* name : {"SDL", "X11", "xcb", "wayland", "asound", "pulse", "epoxy", "libGL", "dbus"})
    EXPECT_EQ(libs.find(name), std::string::npos) << name << " in\n" << libs;
  const fs::path window = fs::path(ORBIT_STRIKE_EXE).parent_path() / "orbit-strike-window";
  EXPECT_TRUE(fs::exists(window)) << "the window runs are handed to " << window;
}

}  // namespace
