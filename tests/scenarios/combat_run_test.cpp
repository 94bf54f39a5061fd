// Whole runs with combat: every kind of enemy projectile reaching the player once the player
// has touched the screen, and the bot winning the first shipped level.
#include <set>

#include "tests/scenarios/headless_run.h"

namespace {

using nlohmann::json;
using scenario::HeadlessRun;

// The armoury (tests/scenarios/armoury/README.md): one enemy of each projectile kind.
const std::string kArmoury = ORBIT_SOURCE_DIR "/tests/scenarios/armoury";

TEST_F(HeadlessRun, EveryProjectileKindReachesThePlayerOnceTheScreenIsTouched) {
  ASSERT_EQ(Game({"--headless", "--seconds", "8", "--seed", "5", "--levels-dir", kArmoury, "--prefs",
                  Path("prefs.json"), "--script", kArmoury + "/touch.jsonl", "--trace", Path("trace.jsonl")}),
            0)
      << Read("err.txt");
  const std::vector<json> trace = TraceLines("trace.jsonl");
  double touched = -1.0;
  std::multiset<int> losses;
  double lastHp = 10.0;
  for (const json& line : trace) {
    const std::string channel = line["channel"];
    if (channel == "PointerMovement::playerFirstInput") touched = line["time"];
    if (channel != "Body::sendPlayerHP") continue;
    EXPECT_GE(touched, 0.0) << "nothing lands before the first touch: " << line.dump();
    const double hp = line["args"][0];
    EXPECT_LE(hp, lastHp) << "health only falls";
    if (hp < lastHp) losses.insert(static_cast<int>(lastHp - hp + 0.5));
    lastHp = hp;
  }
  ASSERT_GT(touched, 1.4) << "the touch at frame 90";
  // Bullet 1, grenade 2, rocket 4, and the TNT's blast 3: each kind landed.
  for (int loss : {1, 2, 3, 4})
    EXPECT_GE(losses.count(loss), 1u) << "a loss of " << loss << " in " << Read("trace.jsonl");
}

TEST_F(HeadlessRun, AutoplayWinsTheFirstShippedLevel) {
  for (const char* seed : {"1", "2", "3"}) {
    ASSERT_EQ(Game({"--headless", "--autoplay", "--seconds", "40", "--seed", seed, "--prefs", Path("prefs.json"),
                    "--trace", Path("trace.jsonl")}),
              0)
        << Read("err.txt");
    std::filesystem::remove(dir_ / "prefs.json");
    const std::vector<json> trace = TraceLines("trace.jsonl");
    std::string first;
    double radius = 0.0;
    for (const json& line : trace) {
      if (line["channel"] == "SceneController::loaded" && radius == 0.0) radius = line["args"][1];
      if (line["channel"] == "Level::finishState") {
        first = line.dump();
        EXPECT_EQ(line["args"], json::parse("[true]")) << "seed " << seed;
        break;
      }
    }
    EXPECT_FALSE(first.empty()) << "seed " << seed << ": the first level was never finished";
    EXPECT_EQ(radius, 12.0) << "the shipped first level (orbit radius 12)";
  }
}

}  // namespace

namespace {

// A blast that kills shows the lose screen from inside the blast's own trigger callback, and
// that screen takes the exploding box back to the pool there and then.
TEST_F(HeadlessRun, ABlastThatKillsEndsTheLevelAndNothingLandsAfter) {
  Write("script.jsonl",
        "{\"frame\": 4, \"press\": \"StartButton\"}\n"
        "{\"frame\": 90, \"pointer\": [270, 480], \"down\": true}\n"
        "{\"frame\": 92, \"down\": false}\n"
        "{\"frame\": 100, \"damage\": 3}\n");  // the rocket and the bullet then leave 2: the blast kills
  ASSERT_EQ(Game({"--headless", "--seconds", "10", "--seed", "5", "--levels-dir", kArmoury, "--prefs",
                  Path("prefs.json"), "--script", Path("script.jsonl"), "--trace", Path("trace.jsonl")}),
            0)
      << Read("err.txt");
  double lastHp = 10.0, diedAt = -1.0;
  int hitsAfter = 0;
  for (const json& line : TraceLines("trace.jsonl")) {
    if (line["channel"] == "Level::finishState" && line["args"] == json::parse("[false]")) diedAt = line["time"];
    if (line["channel"] != "Body::sendPlayerHP") continue;
    if (diedAt >= 0.0 && line["time"].get<double>() > diedAt) ++hitsAfter;
    if (diedAt < 0.0) lastHp = line["args"][0];
  }
  ASSERT_GE(diedAt, 0.0) << Read("trace.jsonl");
  EXPECT_DOUBLE_EQ(lastHp, -1.0) << "killed by the blast's 3";
  EXPECT_EQ(hitsAfter, 0) << "everything in flight went back with the lose screen";
}

}  // namespace
