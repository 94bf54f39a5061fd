// Whole plays through the screens, as a subprocess each: menu, start, death, the lose screen,
// retry, the menu of the same sector, and a second start. The game is stopped after each step
// and the preferences file it left is compared with what that step must have saved.
#include "tests/scenarios/headless_run.h"

namespace {

using nlohmann::json;
using scenario::HeadlessRun;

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
  };
  for (const Step& s : {Step{3, "the menu", 5, "MainMenuScreen"}, Step{20, "the start", 6, "InGameScreen"},
                        Step{60, "the death", 6, "LoseScreen"}, Step{100, "the retry", 6, "MainMenuScreen"},
                        Step{130, "the second start", 7, "InGameScreen"}}) {
    Write("prefs.json", start);
    ASSERT_EQ(Game({"--headless", "--frames", std::to_string(s.frames), "--levels-dir", Path("levels"), "--prefs",
                    Path("prefs.json"), "--script", Path("script.jsonl"), "--trace", Path("trace.jsonl")}),
              0)
        << Read("err.txt");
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
