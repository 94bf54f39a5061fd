// A whole won level through the main scene's real screens and buttons, with the progress in a
// preferences file: menu, start, every enemy killed (announced as each enemy announces its
// death: its reward, then Enemy::EnemyDeath), the win screen with the reward and the balance,
// next, the menu of the next sector. The file is read back after each step.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/buttons.h"
#include "content/level_file.h"
#include "content/main_scene.h"
#include "game/enemies/enemy.h"
#include "game/flow/currency.h"
#include "game/flow/level.h"
#include "game/ui/in_game_screen.h"
#include "game/ui/main_menu_screen.h"
#include "game/ui/ui_manager.h"
#include "game/ui/win_screen.h"
#include "host/core/scene.h"
#include "host/platform/preferences.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Drives a built main scene by pressing its buttons and stepping fixed frames, then compares the
// screen texts with the preferences file. SetUp seeds that file and loads the levels, and each
// check in the test depends on the state left by the one before. No enemy is fought: the kills are
// published on the channels, so the counter, the reward and the win follow from those messages
// alone.
constexpr float kFrame = 1.0f / 60.0f;

class ScreensFlow : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side from sharing one file.
    path_ = fs::temp_directory_path() / ("orbit-flow-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of the statement, so the seed is written out before
    // Preferences is pointed at the file.
    std::ofstream(path_) << R"({"Coins": 10, "Level": 1, "LevelCount": 0})";
    host::Preferences::UseFile(path_);
    levels_ = content::ReadLevelDir(ORBIT_LEVELS_SOURCE_DIR);
    ASSERT_TRUE(levels_.ok());
  }
  void TearDown() override { fs::remove(path_); }

  // Opens the file anew on each call, so a value changed only in memory does not pass. Text that
  // is not JSON makes parse throw.
  json File() const {
    std::ifstream in(path_);
    std::ostringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 0.2 s gives 12 steps, 0.1 s gives 6.
    for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) scene_.Step(kFrame);
  }
  static EUIType Shown(const content::MainScene& main) { return main.ui()->shownScreen()->ScreenType(); }

  fs::path path_;
  content::LevelSet levels_;
  host::Scene scene_;
};

TEST_F(ScreensFlow, MenuStartKillEveryEnemyWinWithRewardAndBalanceNextMenuOfTheNextSector) {
  content::MainScene main = content::MainScene::Build(scene_, levels_.levels);
  auto press = [&](const char* name) { return main.Press(*content::FindButton(name)); };
  const content::LevelData& first = levels_.levels[0];
  Seconds(0.2);
  ASSERT_EQ(Shown(main), EUIType::MainMenuScreen);
  auto* menu = static_cast<MainMenuScreen*>(main.ui()->screen(EUIType::MainMenuScreen));
  EXPECT_EQ(menu->levelName->text, "SECTOR 1");
  EXPECT_EQ(menu->moneyText->text, "10");
  const std::string all = std::to_string(first.enemyCount) + "/" + std::to_string(first.enemyCount);
  EXPECT_EQ(menu->enemyCount->text, all);
  // The comparison ignores the order of the keys but not their number, so an extra saved key fails
  // it too.
  EXPECT_EQ(File(), json({{"Coins", 10}, {"Level", 1}, {"LevelCount", 0}})) << "the menu saves nothing";

  ASSERT_EQ(press("StartButton"), content::MainScene::PressResult::Pressed);
  Seconds(0.1);
  ASSERT_EQ(Shown(main), EUIType::InGameScreen);
  auto* hud = static_cast<InGameScreen*>(main.ui()->screen(EUIType::InGameScreen));
  EXPECT_EQ(hud->enemyCount->text, all);
  EXPECT_EQ(File(), json({{"Coins", 10}, {"Level", 1}, {"LevelCount", 1}})) << "a start is counted and saved";

  constexpr int kPerKill = 5;
  for (int i = 1; i <= first.enemyCount; ++i) {
    Currency::increaseCurrencyForLevel.Publish(kPerKill);
    Enemy::EnemyDeath.Publish();
    // No frame runs between the publish and this check, so the counter has to change inside
    // Publish itself. With 3 enemies it reads 2/3, 1/3, 0/3.
    EXPECT_EQ(hud->enemyCount->text, std::to_string(first.enemyCount - i) + "/" + std::to_string(first.enemyCount));
  }
  EXPECT_EQ(hud->progressBar->fillAmount(), 0.0f);
  Seconds(first.timeBeforeWinScreen + 0.2);
  ASSERT_EQ(Shown(main), EUIType::WinScreen);
  auto* win = static_cast<WinScreen*>(main.ui()->screen(EUIType::WinScreen));
  // With moneyForLevel 20 and 3 enemies this is 20 + 5 * 3 = 35, and the balance becomes 10 + 35 =
  // 45.
  const int reward = first.moneyForLevel + kPerKill * first.enemyCount;
  EXPECT_EQ(win->levelName->text, "SECTOR 1");
  EXPECT_EQ(win->newMoneyText->text, "+" + std::to_string(reward));
  EXPECT_EQ(win->moneyText->text, std::to_string(10 + reward));
  EXPECT_FALSE(win->hostageInfo->activeSelf()) << "no hostage was freed";
  // The win moves Level on to 2 and leaves LevelCount at 1, which went up at the start press.
  EXPECT_EQ(File(), json({{"Coins", 10 + reward}, {"Level", 2}, {"LevelCount", 1}}));

  ASSERT_EQ(press("NextButton"), content::MainScene::PressResult::Pressed);
  Seconds(0.2);
  ASSERT_EQ(Shown(main), EUIType::MainMenuScreen);
  // The menu pointer was fetched before the level was played, so the same screen object has to
  // survive the change of level.
  EXPECT_EQ(menu->levelName->text, "SECTOR 2");
  EXPECT_EQ(menu->moneyText->text, std::to_string(10 + reward));
  const content::LevelData& second = levels_.levels[1];
  EXPECT_EQ(menu->enemyCount->text, std::to_string(second.enemyCount) + "/" + std::to_string(second.enemyCount));
  EXPECT_EQ(File(), json({{"Coins", 10 + reward}, {"Level", 2}, {"LevelCount", 1}}));
}

}  // namespace
