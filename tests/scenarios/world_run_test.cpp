// Whole runs with the world, through the executable and its bot: a tower knocked out from
// under an enemy too tough to shoot down kills it by the fall and pays its reward; a guard
// shot first frees its hostage, and the win pays the hostage's reward; the bot wins the test
// levels for five seeds and every shipped level in order, a line per level on stderr; seeds
// play different games and a seed the same one.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scenarios/headless_run.h"

namespace {

using nlohmann::json;
using scenario::HeadlessRun;

// Guns that wait a minute before their first shot: the player is never hurt.
json Quiet() { return {{"delayBetweenFirstShot", 60}}; }

std::vector<std::string> Channels(const std::vector<json>& trace, const std::string& channel) {
  std::vector<std::string> out;
  for (const json& line : trace)
    if (line["channel"] == channel) out.push_back(line["args"].dump());
  return out;
}

double FirstTime(const std::vector<json>& trace, const std::string& channel, const std::string& args = "") {
  for (const json& line : trace)
    if (line["channel"] == channel && (args.empty() || line["args"].dump() == args)) return line["time"];
  return -1.0;
}

// Three weak grunts carry the three armor parts that make the guns break blocks; a lookout
// of 1000 health stands on a four-block tower that stands out over the drop beside the
// ground, its lowest block destroyable. The loot limit leaves room for every item.
json TowerLevel() {
  json blocks = {{{"id", "ground"}, {"position", {0, -0.5, 0}}, {"size", {12, 1, 12}}}};
  for (int i = 0; i < 4; ++i)
    blocks.push_back({{"id", "t" + std::to_string(i)}, {"position", {7.5, 2.5 + i, 2}}, {"destroyable", i == 0}});
  json enemies = {
      {{"id", "lookout"}, {"position", {7.5, 6, 2}}, {"reward", 77}, {"healthPoints", 1000}, {"gun", Quiet()}}};
  const char* parts[] = {"head", "leg", "hand"};
  json loot = json::array();
  for (int i = 0; i < 3; ++i) {
    const std::string id = "grunt" + std::to_string(i);
    enemies.push_back(
        {{"id", id}, {"position", {-2 + 2 * i, 0, 1}}, {"reward", 1}, {"healthPoints", 1}, {"gun", Quiet()}});
    loot.push_back({{"upgradeType", parts[i]}, {"enemy", id}});
  }
  return {{"levelCenter", {2, 1.5, 1}},
          {"distanceFromCenter", 11},
          {"enemyCount", 4},
          {"_lootLimit", 10},
          {"blocks", blocks},
          {"structures", {{{"id", "tower"}, {"blocks", {"t0", "t1", "t2", "t3"}}}}},
          {"enemies", enemies},
          {"loot", loot},
          {"killZone", {{"position", {0, -8, 0}}, {"size", {60, 2, 60}}}}};
}

TEST_F(HeadlessRun, ShootingOutTheBlockUnderATowerDropsItAndTheFallKillsTheEnemyOnIt) {
  Write("levels/01-tiny.json", TowerLevel().dump());
  std::string err;
  ASSERT_EQ(Game({"--headless", "--autoplay", "--levels", "1", "--levels-dir", Path("levels"), "--prefs",
                  Path("prefs.json"), "--trace", Path("trace.jsonl")},
                 &err),
            0)
      << err;
  EXPECT_NE(err.find("sector 1 (01-tiny): won in"), std::string::npos) << err;
  const std::vector<json> trace = TraceLines("trace.jsonl");
  const double breaking = FirstTime(trace, "Guns::enableBlockDestroy");
  const double paid = FirstTime(trace, "Currency::increaseCurrencyForLevel", "[77]");
  ASSERT_GT(breaking, 0.0) << "three parts picked up";
  ASSERT_GT(paid, breaking) << "the lookout's reward comes once blocks break";
  // No gun could take 1000 health in this time: the fall did it.
  EXPECT_LT(paid - breaking, 8.0);
  EXPECT_EQ(Channels(trace, "Enemy::EnemyDeath").size(), 4u);
  EXPECT_EQ(Channels(trace, "Level::finishState"), (std::vector<std::string>{"[true]"}));
  EXPECT_TRUE(Channels(trace, "PraiseController::isBoxDeath").empty()) << "a fall is not a box kill";
}

// In the tower level the lookout dies last, the fourth death, by its fall: its frame.
int LookoutFallFrame(const std::vector<json>& trace) {
  int deaths = 0;
  for (const json& line : trace)
    if (line["channel"] == "Enemy::EnemyDeath" && ++deaths == 4) return line["frame"];
  return -1;
}

TEST_F(HeadlessRun, ALevelLostWhileItsLastEnemyFallsStaysLostAndItsRetryIsTheSameSector) {
  Write("levels/01-tiny.json", TowerLevel().dump());
  ASSERT_EQ(Game({"--headless", "--autoplay", "--levels", "1", "--levels-dir", Path("levels"), "--prefs",
                  Path("first.json"), "--trace", Path("first.jsonl")}),
            0);
  const int fall = LookoutFallFrame(TraceLines("first.jsonl"));
  ASSERT_GT(fall, 100);

  // The same run, but the player dies a quarter of a second before the lookout lands.
  Write("die.jsonl", "{\"frame\": " + std::to_string(fall - 15) + ", \"damage\": 1000}\n");
  ASSERT_EQ(Game({"--headless", "--autoplay", "--frames", std::to_string(fall + 200), "--levels-dir", Path("levels"),
                  "--prefs", Path("prefs.json"), "--script", Path("die.jsonl"), "--trace", Path("trace.jsonl")}),
            0)
      << Read("err.txt");
  const std::vector<json> trace = TraceLines("trace.jsonl");
  EXPECT_EQ(LookoutFallFrame(trace), fall) << "the lookout still dies by its fall, after the player";
  EXPECT_EQ(Channels(trace, "Level::finishState"), (std::vector<std::string>{"[false]"}));
  EXPECT_TRUE(Channels(trace, "Currency::setLevelReward").empty()) << "no reward for a lost level";
  for (const std::string& screen : Channels(trace, "UIManager::enableScreen")) EXPECT_NE(screen, "[\"WinScreen\"]");
  // The bot's retry reloads the sector it lost: the first level's orbit of radius 11 again.
  std::vector<std::string> loads = Channels(trace, "SceneController::loaded");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1], loads[0]);
  EXPECT_LE(json::parse(Read("prefs.json")).value("Level", 1), 1) << "still the first sector";
}

TEST_F(HeadlessRun, QuittingBeforeTheWinScreenKeepsTheWin) {
  // --levels 1 stops at the win itself, before its one-second wait for the win screen.
  Write("levels/01-tiny.json", TowerLevel().dump());
  ASSERT_EQ(Game({"--headless", "--autoplay", "--levels", "1", "--levels-dir", Path("levels"), "--prefs",
                  Path("prefs.json"), "--trace", Path("trace.jsonl")}),
            0);
  for (const std::string& screen : Channels(TraceLines("trace.jsonl"), "UIManager::enableScreen"))
    ASSERT_NE(screen, "[\"WinScreen\"]") << "the run was to end before the win screen";
  const json saved = json::parse(Read("prefs.json"));
  EXPECT_EQ(saved["Level"], 2) << "the next sector";
  EXPECT_EQ(saved["Coins"], 130) << "the level's 50 and the enemies' 80";
}

// One enemy across the yard and a hostage with its guard: the bot shoots the guard while the
// last enemy stands, so the hostage is freed before the win.
json YardLevel() {
  return {{"levelCenter", {0, 1, 0}},
          {"distanceFromCenter", 10},
          {"heightLimit", {0, 2}},  // the orbit keeps the eye above the ground
          {"enemyCount", 1},
          {"moneyForLevel", 50},
          {"blocks", {{{"id", "ground"}, {"position", {0, -0.5, 0}}, {"size", {16, 1, 16}}}}},
          {"enemies", {{{"id", "sentry"}, {"position", {-2, 0, 2}}, {"reward", 5}, {"gun", Quiet()}}}},
          {"hostages",
           {{{"id", "prisoner"},
             {"position", {2.5, 0, 2}},
             {"jumpPoint", {2.5, 0, 6}},
             {"rewardForHostage", 33},
             {"guard", {{"id", "warden"}, {"position", {1.5, 0, 2}}}}}}},
          {"killZone", {{"position", {0, -8, 0}}, {"size", {60, 2, 60}}}}};
}

TEST_F(HeadlessRun, KillingTheGuardFreesTheHostageAndTheWinPaysItsReward) {
  Write("levels/01-tiny.json", YardLevel().dump());
  std::string err;
  ASSERT_EQ(Game({"--headless", "--autoplay", "--levels", "1", "--levels-dir", Path("levels"), "--prefs",
                  Path("prefs.json"), "--trace", Path("trace.jsonl")},
                 &err),
            0)
      << err;
  const std::vector<json> trace = TraceLines("trace.jsonl");
  const double freed = FirstTime(trace, "Currency::increaseCurrencyForLevel", "[33]");
  const double won = FirstTime(trace, "Level::finishState", "[true]");
  ASSERT_GT(freed, 0.0) << "the hostage was paid for";
  ASSERT_GT(won, freed);
  EXPECT_EQ(Channels(trace, "Currency::increaseCurrencyForLevel"), (std::vector<std::string>{"[33]", "[5]"}));
  // The level's 50, the sentry's 5 and the hostage's 33 are credited at the win.
  EXPECT_NE(err.find("won in"), std::string::npos) << err;
  EXPECT_NE(err.find("coins 88"), std::string::npos) << err;
}

// The levels named by the "won" lines of a --levels run's stderr, in order.
std::vector<std::string> WonLevels(const std::string& err) {
  std::vector<std::string> levels;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    const std::size_t open = line.find(" ("), close = line.find("): won in ");
    if (line.rfind("orbit-strike: sector ", 0) != 0 || open == std::string::npos || close == std::string::npos)
      continue;
    if (line.find(" s of game time, coins ", close) == std::string::npos ||
        line.find(", deaths ", close) == std::string::npos)
      continue;
    levels.push_back(line.substr(open + 2, close - open - 2));
  }
  return levels;
}

TEST_F(HeadlessRun, TheBotWinsTheThreeTestLevelsForFiveSeeds) {
  const std::string levels = std::string(ORBIT_SOURCE_DIR) + "/tests/support/levels";
  for (int seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::string err;
    ASSERT_EQ(Game({"--headless", "--autoplay", "--levels", "3", "--seed", std::to_string(seed), "--levels-dir", levels,
                    "--prefs", Path("prefs-" + std::to_string(seed) + ".json")},
                   &err),
              0);
    EXPECT_EQ(WonLevels(err), (std::vector<std::string>{"01-outpost", "02-crossfire", "03-hostage-yard"})) << err;
    EXPECT_EQ(err.find("levels won when the run stopped"), std::string::npos) << err;
  }
}

// The whole shipped set in play order, once; scripts/levels-report plays it for five seeds.
TEST_F(HeadlessRun, TheBotWinsEveryShippedLevelInOrder) {
  const std::string levels = std::string(ORBIT_SOURCE_DIR) + "/content/levels";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(levels))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  ASSERT_GE(names.size(), 40u);
  std::string err;
  ASSERT_EQ(
      Game({"--headless", "--autoplay", "--levels", std::to_string(names.size()), "--prefs", Path("prefs.json")}, &err),
      0);
  EXPECT_EQ(WonLevels(err), names) << err;
  EXPECT_EQ(err.find("levels won when the run stopped"), std::string::npos) << err;
}

// The second level's guns draw their first-shot delays from the run's generator: seeds play
// different games, and a seed plays the same game every time.
TEST_F(HeadlessRun, SeedsPlayDifferentGamesAndASeedTheSameOne) {
  const std::string level = Read(std::string(ORBIT_SOURCE_DIR) + "/content/levels/02-hold-steady.json");
  ASSERT_NE(level.find("firstShotSpread"), std::string::npos);
  for (int i = 1; i <= 3; ++i) Write("levels/0" + std::to_string(i) + "-tiny.json", level);
  const auto play = [&](int seed, const std::string& name) {
    EXPECT_EQ(Game({"--headless", "--autoplay", "--levels", "1", "--levels-dir", Path("levels"), "--seed",
                    std::to_string(seed), "--prefs", Path(name + ".json"), "--trace", Path(name + ".jsonl")}),
              0);
    return Read(name + ".jsonl");
  };
  std::vector<std::string> traces;
  for (int seed = 1; seed <= 5; ++seed) traces.push_back(play(seed, "seed-" + std::to_string(seed)));
  std::vector<std::string> distinct = traces;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_GE(distinct.size(), 2u);
  EXPECT_EQ(play(1, "seed-1-again"), traces[0]);
}

}  // namespace
