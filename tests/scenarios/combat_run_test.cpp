// Whole runs with combat: every kind of enemy projectile reaching the player once the player
// has touched the screen, and the bot winning the first shipped level.
#include <map>
#include <set>

#include "tests/scenarios/headless_run.h"

namespace {

using nlohmann::json;
using scenario::HeadlessRun;

// Four enemies side by side on a ground block, one of each projectile kind, each dealing a
// damage of its own (a TNT deals its blast's 3), facing the player 10 units away.
json ArmouryLevel() {
  json enemies = json::array();
  const std::pair<const char*, int> kinds[] = {{"Bullet", 1}, {"Grenade", 2}, {"Rocket", 4}, {"Box", 1}};
  float x = -3.0f;
  for (const auto& [kind, damage] : kinds) {
    enemies.push_back({{"id", std::string("e-") + kind},
                       {"position", {x, 0, 2}},
                       {"gun", {{"eProjType", kind}, {"damage", damage}, {"delayBetweenShots", 1.0}}}});
    x += 2.0f;
  }
  return {{"levelCenter", {0, 1, 0}},
          {"distanceFromCenter", 8},
          {"enemyCount", 4},
          {"blocks", {{{"id", "ground"}, {"position", {0, -0.5, 0}}, {"size", {12, 1, 12}}}}},
          {"enemies", enemies}};
}

TEST_F(HeadlessRun, EveryProjectileKindReachesThePlayerOnceTheScreenIsTouched) {
  Write("levels/01-tiny.json", ArmouryLevel().dump());
  Write("script.jsonl",
        "{\"frame\": 4, \"press\": \"StartButton\"}\n"
        "{\"frame\": 90, \"pointer\": [270, 480], \"down\": true}\n"
        "{\"frame\": 92, \"down\": false}\n");
  ASSERT_EQ(Game({"--headless", "--seconds", "6", "--seed", "5", "--levels-dir", Path("levels"), "--prefs",
                  Path("prefs.json"), "--script", Path("script.jsonl"), "--trace", Path("trace.jsonl")}),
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
  for (int loss : {1, 2, 3, 4}) EXPECT_GE(losses.count(loss), 1u) << "a loss of " << loss << " in " << Read("trace.jsonl");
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
