// Whole runs of the orbit-strike executable, as a subprocess each (the game's static state
// lasts a process): the first frame's announcements, byte-identical traces for the same seed
// and script, and a broken level folder that stops the game without touching progress.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class HeadlessRun : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orbit-scenario-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "levels");
    // Three tiny levels told apart by their orbit.
    for (int i = 1; i <= 3; ++i)
      Write("levels/0" + std::to_string(i) + "-tiny.json",
            json{{"levelCenter", {0, i, 0}}, {"distanceFromCenter", 10 + i}, {"rotationLimit", {-i, i}},
                 {"heightLimit", {-2 * i, 2 * i}}, {"enemyCount", 0}}
                .dump());
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs the game; stderr goes to a file, returned through `err`.
  int Game(const std::vector<std::string>& args, std::string* err = nullptr) {
    std::string command = "'" ORBIT_STRIKE_EXE "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " >'" + Path("out.txt") + "' 2>'" + Path("err.txt") + "'";
    int status = std::system(command.c_str());
    if (err) *err = Read("err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<json> TraceLines(const std::string& name) const {
    std::vector<json> lines;
    std::istringstream in(Read(name));
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

  fs::path dir_;
};

TEST_F(HeadlessRun, FirstFrameShowsTheMenuThenAnnouncesTheLevel) {
  ASSERT_EQ(Game({"--headless", "--frames", "3", "--seed", "7", "--levels-dir", Path("levels"), "--prefs",
                  Path("prefs.json"), "--trace", Path("trace.jsonl")}),
            0);
  std::vector<json> trace = TraceLines("trace.jsonl");
  ASSERT_EQ(trace.size(), 3u) << Read("trace.jsonl");
  EXPECT_EQ(trace[0], json::parse(R"({"frame": 1, "time": 0.016667, "channel": "UIManager::enableScreen",
                                      "args": ["MainMenuScreen"]})"));
  EXPECT_EQ(trace[1], json::parse(R"({"frame": 1, "time": 0.016667, "channel": "Level::loadedLevel", "args": []})"));
  // The first level: centre node, orbit radius, pitch and height limits.
  EXPECT_EQ(trace[2], json::parse(R"({"frame": 1, "time": 0.016667, "channel": "SceneController::loaded",
                                      "args": ["LevelCenter", 11, [-1, 1], [-2, 2]]})"));
}

TEST_F(HeadlessRun, SavedLevelNumberPicksTheTemplate) {
  Write("prefs.json", R"({"Level": 3})");
  ASSERT_EQ(Game({"--headless", "--frames", "1", "--levels-dir", Path("levels"), "--prefs", Path("prefs.json"),
                  "--trace", Path("trace.jsonl")}),
            0);
  std::vector<json> trace = TraceLines("trace.jsonl");
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(trace[2]["args"], json::parse(R"(["LevelCenter", 13, [-3, 3], [-6, 6]])"));
}

TEST_F(HeadlessRun, SameSeedAndScriptGiveTheSameTraceByteForByte) {
  Write("script.jsonl",
        "{\"frame\": 4, \"press\": \"StartButton\"}\n"
        "{\"frame\": 6, \"pointer\": [270, 480], \"down\": true}\n"
        "{\"frame\": 9, \"pointer\": [320, 500]}\n"
        "{\"frame\": 12, \"down\": false}\n"
        "{\"frame\": 14, \"press\": \"StartButton\"}\n");
  auto run = [&](const std::string& trace, const std::string& prefs) {
    return Game({"--headless", "--seconds", "0.5", "--seed", "42", "--levels-dir", Path("levels"), "--prefs",
                 Path(prefs), "--script", Path("script.jsonl"), "--trace", Path(trace)});
  };
  ASSERT_EQ(run("a.jsonl", "a-prefs.json"), 0);
  ASSERT_EQ(run("b.jsonl", "b-prefs.json"), 0);
  const std::string a = Read("a.jsonl");
  EXPECT_EQ(a, Read("b.jsonl"));

  // The trace carries the scripted press, so equal traces are not equal for want of content.
  std::vector<json> lines = TraceLines("a.jsonl");
  ASSERT_EQ(lines.size(), 5u) << a;
  EXPECT_EQ(lines[3], json::parse(R"({"frame": 4, "time": 0.066667, "channel": "Level::startThisLevel", "args": []})"));
  EXPECT_EQ(lines[4]["args"], json::parse(R"(["InGameScreen"])"));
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
  ASSERT_EQ(trace.size(), 5u) << Read("trace.jsonl");
  EXPECT_EQ(trace[3]["channel"], "Level::startThisLevel");
  EXPECT_EQ(trace[4]["channel"], "UIManager::enableScreen");
  EXPECT_EQ(trace[4]["args"], json::parse(R"(["InGameScreen"])"));
  // About a second on the menu first, as a player would look at it.
  EXPECT_GE(trace[3]["time"].get<double>(), 1.0);
  EXPECT_LT(trace[3]["time"].get<double>(), 1.1);
}

}  // namespace
