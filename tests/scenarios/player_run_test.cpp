// The player through the executable: start from the menu, drag to aim and orbit, take hits
// until death, retry from the lose screen. The trace names the player at each load and
// carries each health change; the logged positions keep the rig on its orbit sphere.
#include <cmath>
#include <string>
#include <vector>

#include "tests/scenarios/headless_run.h"

namespace {

using nlohmann::json;
using scenario::HeadlessRun;

double Distance(const json& a, const json& b) {
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double d = a[i].get<double>() - b[i].get<double>();
    sum += d * d;
  }
  return std::sqrt(sum);
}

TEST_F(HeadlessRun, ThePlayerOrbitsTheCentreTakesHitsDiesAndIsPlacedAgainOnRetry) {
  // A level with room to orbit: radius 11, pitch -30..30, height -2..3 around (0, 1, 0).
  Write("levels/01-tiny.json", scenario::WithCratedEnemy(json{{"levelCenter", {0, 1, 0}},
                                                              {"distanceFromCenter", 11},
                                                              {"rotationLimit", {-30, 30}},
                                                              {"heightLimit", {-2, 3}}})
                                   .dump());
  std::string script =
      "{\"frame\": 5, \"press\": \"StartButton\"}\n"
      "{\"frame\": 8, \"pointer\": [270, 480], \"down\": true}\n";
  // Drag right and up, far enough to take the aim out of its window and the joystick to the rim.
  for (int f = 9; f <= 28; ++f)
    script += "{\"frame\": " + std::to_string(f) + ", \"pointer\": [" + std::to_string(270 + 8 * (f - 8)) + ", " +
              std::to_string(480 + 6 * (f - 8)) + "]}\n";
  script +=
      "{\"frame\": 100, \"down\": false}\n"
      "{\"frame\": 110, \"damage\": 4}\n"
      "{\"frame\": 111, \"damage\": -1.5}\n"
      "{\"frame\": 120, \"damage\": 20}\n"
      "{\"frame\": 150, \"press\": \"RetryButton\"}\n"
      "{\"frame\": 170, \"press\": \"StartButton\"}\n"
      "{\"frame\": 175, \"pointer\": [270, 480], \"down\": true}\n"
      "{\"frame\": 176, \"pointer\": [150, 380]}\n"
      "{\"frame\": 230, \"down\": false}\n";
  Write("script.jsonl", script);
  ASSERT_EQ(
      Game({"--headless", "--frames", "240", "--levels-dir", Path("levels"), "--prefs", Path("prefs.json"), "--script",
            Path("script.jsonl"), "--trace", Path("trace.jsonl"), "--positions", Path("positions.jsonl")}),
      0)
      << Read("err.txt");

  // The player is named right after each load's announcement: the first load and the retry's.
  const std::vector<json> trace = TraceLines("trace.jsonl");
  std::vector<long long> placedAt;
  std::vector<std::string> health;
  for (std::size_t i = 0; i < trace.size(); ++i) {
    const std::string channel = trace[i]["channel"];
    if (channel == "Controller::sendPlayerTransform") {
      ASSERT_GT(i, 0u);
      EXPECT_EQ(trace[i - 1]["channel"], "SceneController::loaded");
      EXPECT_EQ(trace[i]["args"], json::parse(R"(["Character"])"));
      placedAt.push_back(trace[i]["frame"]);
    }
    if (channel == "Body::sendPlayerHP")
      health.push_back(std::to_string(trace[i]["frame"].get<long long>()) + ":" + trace[i]["args"][0].dump());
  }
  EXPECT_EQ(placedAt, (std::vector<long long>{1, 150}));
  // Each change twice, the old value first; the third hit kills.
  EXPECT_EQ(health, (std::vector<std::string>{"110:10", "110:6", "111:6", "111:7.5", "120:7.5", "120:-12.5"}));
  int deaths = 0;
  for (const json& line : trace)
    if (line["channel"] == "Level::finishState") {
      EXPECT_EQ(line["args"], json::parse("[false]"));
      EXPECT_EQ(line["frame"], 120);
      ++deaths;
    }
  EXPECT_EQ(deaths, 1);

  // Every frame the rig is on the sphere of radius 11 around the level's centre, whose height
  // stays within the level's band.
  std::istringstream positions(Read("positions.jsonl"));
  int frames = 0;
  double lowest = 1e9, highest = -1e9, rigTravel = 0.0;
  json first;
  for (std::string text; std::getline(positions, text);) {
    const json line = json::parse(text);
    ++frames;
    ASSERT_FALSE(line["center"].is_null()) << text;
    EXPECT_NEAR(Distance(line["rig"], line["center"]), 11.0, 1e-3) << text;
    const long long frame = line["frame"];
    // Alive, the character stays within its small tilt of the rig; dead, it falls.
    if (frame < 120 || frame > 150) {
      EXPECT_LT(Distance(line["body"], line["rig"]), 0.8) << text;
    }
    const double y = line["center"][1];
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    if (first.is_null()) first = line;
    rigTravel = std::max(rigTravel, Distance(line["rig"], first["rig"]));
    if (frame == 150) {
      EXPECT_NEAR(Distance(line["rig"], json::parse("[0, 1, -11]")), 0.0, 1e-4) << "placed anew";
    }
  }
  EXPECT_EQ(frames, 240);
  EXPECT_GT(rigTravel, 5.0) << "the drag really moved the player around the centre";
  EXPECT_GT(highest, 2.0) << "and raised the centre";
  EXPECT_GE(lowest, -2.0);
  EXPECT_LE(highest, 3.0);

  // Both starts were counted and saved.
  EXPECT_EQ(json::parse(Read("prefs.json"))["LevelCount"], 2);
}

}  // namespace
