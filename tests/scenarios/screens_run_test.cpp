// Whole plays through the screens, as a subprocess each: menu, start, every enemy shot down by
// scripted aim and fire, the win screen, next, the menu of the next sector; and menu, start,
// death, the lose screen, retry, the menu of the same sector, and a second start. The game is
// stopped after each step and the preferences file it left is compared with what that step
// must have saved; the won play also reads what the screen on show says (--screen).
#include <map>
#include <string>
#include <vector>

#include "tests/scenarios/headless_run.h"

namespace {

using nlohmann::json;
using scenario::HeadlessRun;

// Two enemies one behind the other on the line of the untouched aim: from the start of the
// orbit (radius 10 around (0, 1, 0)) the aim ray meets the near one at its chest, and once it
// has fallen, the far one at its legs, so a finger held still in the middle of the screen
// shoots both down with body shots. Their guns wait a minute: the player is never hurt.
json InLineLevel() {
  const json quiet = {{"delayBetweenFirstShot", 60}};
  return {{"levelCenter", {0, 1, 0}},
          {"distanceFromCenter", 10},
          {"heightLimit", {0, 2}},
          {"enemyCount", 2},
          {"moneyForLevel", 50},
          {"blocks", {{{"id", "ground"}, {"position", {0, -0.5, 0}}, {"size", {16, 1, 16}}}}},
          {"enemies",
           {{{"id", "near"}, {"position", {0, 0, -2.0}}, {"reward", 5}, {"healthPoints", 3}, {"gun", quiet}},
            {{"id", "far"}, {"position", {0, 0, 0.5}}, {"reward", 7}, {"healthPoints", 3}, {"gun", quiet}}}}};
}

TEST_F(HeadlessRun, AWonPlayMenuStartEveryEnemyShotWinScreenNextAndTheNextSectorWithTheSavedProgressAfterEachStep) {
  Write("levels/01-tiny.json", InLineLevel().dump());
  Write("prefs.json", R"({"Coins": 40, "Level": 1, "LevelCount": 5})");
  const std::string start = Read("prefs.json");
  Write("script.jsonl",
        "{\"frame\": 5, \"press\": \"StartButton\"}\n"
        "{\"frame\": 20, \"pointer\": [270, 480], \"down\": true}\n"
        "{\"frame\": 150, \"down\": false}\n"
        "{\"frame\": 200, \"press\": \"NextButton\"}\n");
  struct Step {
    int frames;
    const char* after;
    json prefs;
    const char* lastScreen;
    std::size_t deaths;
    std::size_t loads;
    std::map<std::string, std::string> texts;  // some of what the screen shows at the end
  };
  const json atStart = json::parse(start);
  const json started = {{"Coins", 40}, {"Level", 1}, {"LevelCount", 6}};
  // The level's 50 and the two rewards, 5 and 7, on the 40 there were.
  const json won = {{"Coins", 102}, {"Level", 2}, {"LevelCount", 6}};
  const std::vector<Step> steps{
      {3,
       "the menu",
       atStart,
       "MainMenuScreen",
       0,
       1,
       {{"LevelName", "SECTOR 1"}, {"EnemyCount", "2/2"}, {"MoneyText", "40"}}},
      {40, "the start", started, "InGameScreen", 0, 1, {{"EnemyCount", "2/2"}, {"MoneyText", "40"}}},
      {80, "the first kill", started, "InGameScreen", 1, 1, {{"EnemyCount", "1/2"}}},
      {185,
       "the win screen",
       won,
       "WinScreen",
       2,
       1,
       {{"LevelName", "SECTOR 1"}, {"NewMoneyText", "+62"}, {"MoneyText", "102"}, {"HostageText", "(hidden)"}}},
      // The second tiny level has its one enemy shut in a crate.
      {215,
       "next",
       won,
       "MainMenuScreen",
       2,
       2,
       {{"LevelName", "SECTOR 2"}, {"EnemyCount", "1/1"}, {"MoneyText", "102"}}}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string("after ") + s.after);
    Write("prefs.json", start);
    ASSERT_EQ(Game({"--headless", "--frames", std::to_string(s.frames), "--levels-dir", Path("levels"), "--prefs",
                    Path("prefs.json"), "--script", Path("script.jsonl"), "--trace", Path("trace.jsonl"), "--screen",
                    Path("screen.json")}),
              0)
        << Read("err.txt");
    EXPECT_EQ(json::parse(Read("prefs.json")), s.prefs);
    const json screen = json::parse(Read("screen.json"));
    EXPECT_EQ(screen["screen"], s.lastScreen);
    std::map<std::string, std::string> shown;
    for (const json& text : screen["texts"]) shown.emplace(text[0], text[1]);
    for (const auto& [name, text] : s.texts)
      EXPECT_EQ(shown.count(name) ? shown[name] : "(hidden)", text) << name << " in " << screen.dump();

    std::vector<json> screens, loads, rewards, finishes;
    std::size_t deaths = 0;
    for (const json& line : TraceLines("trace.jsonl")) {
      const std::string channel = line["channel"];
      if (channel == "UIManager::enableScreen") screens.push_back(line["args"][0]);
      if (channel == "SceneController::loaded") loads.push_back(line["args"]);
      if (channel == "Currency::increaseCurrencyForLevel" || channel == "Currency::setLevelReward")
        rewards.push_back(line["args"][0]);
      if (channel == "Level::finishState") finishes.push_back(line["args"][0]);
      if (channel == "Enemy::EnemyDeath") ++deaths;
      EXPECT_NE(channel, "PraiseController::isBoxDeath") << "body shots: " << line.dump();
      EXPECT_NE(channel, "Body::sendPlayerHP") << "the player is never hit: " << line.dump();
    }
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back(), s.lastScreen);
    EXPECT_EQ(deaths, s.deaths);
    if (s.deaths == 2) {
      EXPECT_EQ(rewards, json({5, 7, 50})) << "each enemy's reward, then the level's at the win";
      EXPECT_EQ(finishes, json({true}));
    } else {
      EXPECT_TRUE(finishes.empty());
    }
    // The first sector's orbit (radius 10), then, after next, the second's (radius 12).
    ASSERT_EQ(loads.size(), s.loads);
    EXPECT_EQ(loads[0][1], 10);
    if (s.loads == 2) {
      EXPECT_EQ(loads[1][1], 12);
    }
  }
}

TEST_F(HeadlessRun, DeathLoseScreenRetryAndTheSameSectorWithTheSavedProgressAfterEachStep) {
  Write("prefs.json", R"({"Coins": 40, "Level": 2, "LevelCount": 5})");
  const std::string start = Read("prefs.json");
  Write("script.jsonl",
        "{\"frame\": 5, \"press\": \"StartButton\"}\n"
        "{\"frame\": 30, \"damage\": 100}\n"
        "{\"frame\": 90, \"press\": \"RetryButton\"}\n"
        "{\"frame\": 120, \"press\": \"StartButton\"}\n");
  struct Step {
    int frames;
    const char* after;
    int levelCount;
    const char* lastScreen;
    const char* sector;  // the sector caption on the screen, if it has one
  };
  for (const Step& s :
       {Step{3, "the menu", 5, "MainMenuScreen", "SECTOR 2"}, Step{20, "the start", 6, "InGameScreen", ""},
        Step{60, "the death", 6, "LoseScreen", "SECTOR 2"}, Step{100, "the retry", 6, "MainMenuScreen", "SECTOR 2"},
        Step{130, "the second start", 7, "InGameScreen", ""}}) {
    Write("prefs.json", start);
    ASSERT_EQ(Game({"--headless", "--frames", std::to_string(s.frames), "--levels-dir", Path("levels"), "--prefs",
                    Path("prefs.json"), "--script", Path("script.jsonl"), "--trace", Path("trace.jsonl"), "--screen",
                    Path("screen.json")}),
              0)
        << Read("err.txt");
    const json screen = json::parse(Read("screen.json"));
    std::map<std::string, std::string> shown;
    for (const json& text : screen["texts"]) shown.emplace(text[0], text[1]);
    if (*s.sector) {
      EXPECT_EQ(shown["LevelName"], s.sector) << "after " << s.after;
    }
    EXPECT_EQ(shown.count("ReviveText"), 0u) << "the revive offer stays hidden, after " << s.after;
    const json prefs = json::parse(Read("prefs.json"));
    EXPECT_EQ(prefs, json({{"Coins", 40}, {"Level", 2}, {"LevelCount", s.levelCount}})) << "after " << s.after;

    const std::vector<json> trace = TraceLines("trace.jsonl");
    std::vector<json> screens, loads;
    for (const json& line : trace) {
      if (line["channel"] == "UIManager::enableScreen") screens.push_back(line["args"][0]);
      if (line["channel"] == "SceneController::loaded") loads.push_back(line["args"]);
    }
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back(), s.lastScreen) << "after " << s.after;
    // Every load is the second level's (radius 12): the retry plays the same sector.
    for (const json& load : loads) EXPECT_EQ(load[1], 12) << "after " << s.after;
    EXPECT_EQ(loads.size(), s.frames >= 90 ? 2u : 1u) << "after " << s.after;
  }
}

}  // namespace
