// The controls through the executable, as a finger meets them: scripted pointer input, read
// back from the per-frame positions (the rig on its orbit, the aim marker on the screen and
// the enemy it marks).
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/scenarios/headless_run.h"

namespace {

using nlohmann::json;
using scenario::HeadlessRun;

constexpr double kPi = 3.14159265358979323846;

std::string Pointer(int frame, double x, double y, const char* down = nullptr) {
  std::ostringstream line;
  line << "{\"frame\": " << frame << ", \"pointer\": [" << x << ", " << y << "]";
  if (down) line << ", \"down\": " << down;
  line << "}\n";
  return line.str();
}

class Controls : public HeadlessRun {
 protected:
  // Runs `frames` frames of `script` on the levels of `levels` and keeps the positions by frame.
  void Play(const std::string& script, int frames, const std::string& levels) {
    Write("script.jsonl", "{\"frame\": 5, \"press\": \"StartButton\"}\n" + script);
    ASSERT_EQ(Game({"--headless", "--frames", std::to_string(frames), "--levels-dir", levels, "--prefs",
                    Path("prefs.json"), "--script", Path("script.jsonl"), "--positions", Path("positions.jsonl")}),
              0)
        << Read("err.txt");
    std::istringstream in(Read("positions.jsonl"));
    for (std::string text; std::getline(in, text);) {
      json line = json::parse(text);
      const int frame = line["frame"];
      at_[frame] = std::move(line);
    }
    ASSERT_EQ(at_.size(), static_cast<std::size_t>(frames));
  }
  // The orbit's yaw in degrees: where the rig stands around the centre.
  double Yaw(int frame) const {
    const json& p = at_.at(frame);
    return std::atan2(p["center"][0].get<double>() - p["rig"][0].get<double>(),
                      p["center"][2].get<double>() - p["rig"][2].get<double>()) *
           180.0 / kPi;
  }
  const json& At(int frame) const { return at_.at(frame); }

  std::map<int, json> at_;
};

// The small level set the tests pin down (the shipped set changes with the game).
std::string Fixtures() { return ORBIT_SOURCE_DIR "/tests/support/levels"; }

TEST_F(Controls, TheOrbitSettlesWithinAThirdOfASecondOfTheFingerLifting) {
  // A 200 px drag to the right takes the aim out of its window and turns the view; held still
  // for half a second, then lifted at frame 60.
  std::string script = Pointer(20, 270, 480, "true");
  for (int f = 21; f <= 30; ++f) script += Pointer(f, 270 + 20 * (f - 20), 480);
  script += "{\"frame\": 60, \"down\": false}\n";
  Play(script, 400, Path("levels"));
  EXPECT_GT(std::fabs(Yaw(60) - Yaw(20)), 5.0) << "the drag turned the view";
  // A third of a second (20 frames) after the release it has stopped.
  for (int f : {100, 200, 400}) EXPECT_NEAR(Yaw(f), Yaw(80), 0.5) << "frame " << f;
}

TEST_F(Controls, ANewTouchLeavesTheMarkerWhereItWas) {
  // A short drag, lifted; then a press far above where it lifted, held without moving.
  std::string script = Pointer(20, 270, 300, "true");
  for (int f = 21; f <= 25; ++f) script += Pointer(f, 270 + 6 * (f - 20), 300);
  script += "{\"frame\": 30, \"down\": false}\n";
  script += Pointer(40, 300, 800, "true");
  Play(script, 60, Path("levels"));
  const json before = At(39)["marker"];
  ASSERT_TRUE(before.is_array());
  EXPECT_NE(before, At(19)["marker"]) << "the first drag moved the marker";
  for (int f : {40, 41, 59}) {
    EXPECT_NEAR(At(f)["marker"][0].get<double>(), before[0].get<double>(), 0.5) << "frame " << f;
    EXPECT_NEAR(At(f)["marker"][1].get<double>(), before[1].get<double>(), 0.5) << "frame " << f;
  }
}

TEST_F(Controls, HeldDownwardDragsKeepThePlayerOnTheFirstLevelsFloor) {
  // A natural 100 px downward drag, held for two seconds, then one to the far corner.
  std::string script = Pointer(20, 270, 600, "true");
  for (int f = 21; f <= 30; ++f) script += Pointer(f, 270, 600 - 10 * (f - 20));
  script += "{\"frame\": 150, \"down\": false}\n";
  script += Pointer(160, 270, 900, "true");
  for (int f = 161; f <= 170; ++f) script += Pointer(f, 270 - 25 * (f - 160), 900 - 85 * (f - 160));
  Play(script, 300, Fixtures());
  std::ifstream file(Fixtures() + "/01-outpost.json", std::ios::binary);
  const json level = json::parse(file);
  ASSERT_EQ(level["blocks"][0]["id"], "ground");
  const double half = level["blocks"][0]["size"][0].get<double>() / 2.0;
  double lowestFeet = 1e9;
  for (const auto& [frame, line] : at_) {
    const json& body = line["body"];
    if (body.is_null()) continue;
    lowestFeet = std::min(lowestFeet, body[1].get<double>());
    // Over the ground (square, around the centre, its top at 0), not past its edge.
    EXPECT_LE(std::fabs(body[0].get<double>()), half - 0.35) << "frame " << frame;
    EXPECT_LE(std::fabs(body[2].get<double>()), half - 0.35) << "frame " << frame;
  }
  EXPECT_GE(lowestFeet, -0.05) << "the feet never sink below the floor's top";
  EXPECT_LT(lowestFeet, At(19)["body"][1].get<double>() - 0.01) << "the drag did move the player down";
}

TEST_F(Controls, CheckLevelsRefusesALevelWhoseCameraCanGoUnderItsGround) {
  Write("levels/02-tiny.json", json{{"levelCenter", {0, 1, 0}},
                                    {"distanceFromCenter", 10},
                                    {"rotationLimit", {-30, 30}},
                                    {"heightLimit", {-1, 3}},
                                    {"enemyCount", 1},
                                    {"blocks", {{{"id", "floor"}, {"position", {0, -0.5, 0}}, {"size", {30, 1, 30}}}}},
                                    {"enemies", {{{"id", "sentry"}, {"position", {0, 0, 0}}, {"gun", {{"range", 1}}}}}}}
                                   .dump());
  std::string err;
  EXPECT_EQ(Game({"--check-levels", Path("levels")}, &err), 2);
  EXPECT_NE(err.find(Path("levels/02-tiny.json") + ": /rotationLimit: lets the camera down to height"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("01-tiny.json: /rotationLimit"), std::string::npos) << "levels without blocks have nothing to hit";
  // The game itself still plays such a level.
  EXPECT_EQ(Game({"--headless", "--frames", "3", "--levels-dir", Path("levels"), "--prefs", Path("prefs.json")}), 0);
}

TEST_F(Controls, ADragTowardAnEnemyBringsTheMarkerOntoIt) {
  // The first fixture level: one enemy on a tower left of the centre, one right, shown at
  // about (148, 585) and (407, 625) before the aim moves. Drag from the middle toward each,
  // and on past it: the marker goes over it on the way.
  std::ifstream fixture(Fixtures() + "/01-outpost.json", std::ios::binary);
  std::ostringstream text;
  text << fixture.rdbuf();
  Write("levels/01-tiny.json", text.str());
  for (const auto& [x, y, enemy] : {std::tuple{148, 585, "rifleman1"}, std::tuple{407, 625, "rifleman2"}}) {
    SCOPED_TRACE(enemy);
    at_.clear();
    std::string script = Pointer(20, 270, 480, "true");
    for (int f = 21; f <= 80; ++f) {
      const double t = (f - 20) / 40.0;
      script += Pointer(f, 270 + (x - 270) * t, 480 + (y - 480) * t);
    }
    Play(script, 100, Path("levels"));
    int markedAt = 0;
    for (const auto& [frame, line] : at_)
      if (line["marked"] == enemy) {
        markedAt = frame;
        break;
      }
    EXPECT_GT(markedAt, 20) << "the marker never reached " << enemy;
  }
}

}  // namespace
