// The menu, win, lose and in-game screens: what each writes when shown, their buttons, and
// the HUD's bars through a play, on small hand-made screens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/enemies/enemy.h"
#include "game/flow/currency.h"
#include "game/flow/level.h"
#include "game/flow/saver.h"
#include "game/flow/scene_controller.h"
#include "game/player/body.h"
#include "game/ui/in_game_screen.h"
#include "game/ui/lose_screen.h"
#include "game/ui/main_menu_screen.h"
#include "game/ui/ui_manager.h"
#include "game/ui/screen_text.h"
#include "game/ui/win_screen.h"
#include "host/platform/preferences.h"
#include "tests/support/channel_log.h"
#include "tests/support/headless_scene.h"
#include "tests/support/level_templates.h"

namespace {

using test_support::HeadlessScene;

// Each fixture builds one screen from bare objects, assigns the widgets the screen writes to, and
// shows it by switching its object on. The tests set the static game state first (level number,
// currency, settings), show the screen, then read its texts, icons and bars. Clicks are checked by
// the channels they publish, in order, and the HUD is driven by publishing health changes and
// enemy deaths as play would. The state is static and outlives a screen, so a test sets the values
// it depends on.
class ScreenFixture : public ::testing::Test {
 protected:
  host::Text& Text(host::GameObject& screen, const char* name) {
    return world.Create(name, &screen.node()).AddComponent<host::Text>();
  }
  host::Image& Image(host::GameObject& screen, const char* name) {
    return world.Create(name, &screen.node()).AddComponent<host::Image>();
  }
  host::GameObject& Object(host::GameObject& screen, const char* name) { return world.Create(name, &screen.node()); }
  /// A level in the scene with this many enemies (Level::EnemyCount follows it).
  void LevelWith(int enemies) { host::Instantiate(test_support::MakeLevelTemplate(world, "L", enemies)); }

  template <class S>
  S& Hidden(const char* name) {
    // The object is inactive before the component is added, so a fixture can assign every widget
    // before the screen is first enabled. The scene is a base-class member and already exists when
    // a derived fixture calls this from its initializer list.
    host::GameObject& object = world.Create(name);
    object.SetActive(false);
    return object.AddComponent<S>();
  }
  // Switches off first, so a screen that is already up is shown afresh and fills its widgets
  // again.
  static void Show(host::Component& screen) {
    screen.gameObject().SetActive(false);
    screen.gameObject().SetActive(true);
  }

  HeadlessScene world;
};

// Gives the menu all the widgets it touches while it is still hidden. No test here may call Show
// before this wiring is complete.
class MenuFixture : public ScreenFixture {
 protected:
  MenuFixture() : menu(Hidden<MainMenuScreen>("Menu")) {
    host::GameObject& s = menu.gameObject();
    menu.levelName = &Text(s, "Level");
    menu.enemyCount = &Text(s, "Enemies");
    menu.moneyText = &Text(s, "Money");
    menu.settingsTab = &Object(s, "Tab");
    menu.soundImage = &Object(s, "Sound");
    menu.vibroCross = &Object(s, "Cross");
  }
  MainMenuScreen& menu;
};

TEST_F(MenuFixture, ShowsSectorBalanceEnemiesAndSettingIcons) {
  struct Case {
    int levelNumber, coins, enemies;
    bool sound, vibro;
    const char *sector, *count;
  };
  // The level number counts from zero and the sector from one, so 41 shows as SECTOR 42. A level
  // without enemies reads 0/0.
  for (const Case& c : {Case{0, 0, 7, true, true, "SECTOR 1", "7/7"}, Case{1, 125, 3, false, false, "SECTOR 2", "3/3"},
                        Case{41, 99999, 0, true, false, "SECTOR 42", "0/0"}}) {
    SceneController::LevelNumber = c.levelNumber;
    Currency::currency = c.coins;
    UIManager::soundEnabled = c.sound;
    UIManager::vibroEnabled = c.vibro;
    // A new level goes in for each row while the screen stays the same, so the count must be read
    // again at each showing.
    LevelWith(c.enemies);
    Show(menu);
    EXPECT_EQ(menu.levelName->text, c.sector);
    EXPECT_EQ(menu.moneyText->text, std::to_string(c.coins));
    EXPECT_EQ(menu.enemyCount->text, c.count);
    EXPECT_EQ(menu.soundImage->activeSelf(), c.sound) << c.sector;
    // The two icons have opposite senses: the sound image shows while sound is on, the cross while
    // vibration is off.
    EXPECT_EQ(menu.vibroCross->activeSelf(), !c.vibro) << c.sector;
  }
}

TEST_F(MenuFixture, StartPublishesLevelStartThenTheInGameScreen) {
  Show(menu);
  // Opened after Show, so nothing published by the showing itself is in the lines.
  test_support::ChannelLog log;
  menu.OnStartClick();
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"Level::startThisLevel[]", "UIManager::enableScreen[\"InGameScreen\"]"}));
}

TEST_F(MenuFixture, SettingsButtonTogglesTheTabAndShowingKeepsIt) {
  Show(menu);
  ASSERT_TRUE(menu.settingsTab->activeSelf());
  menu.OnSettingsClick();
  EXPECT_FALSE(menu.settingsTab->activeSelf());
  Show(menu);
  EXPECT_FALSE(menu.settingsTab->activeSelf()) << "the menu keeps the tab as it was";
  menu.OnSettingsClick();
  EXPECT_TRUE(menu.settingsTab->activeSelf());
}

TEST_F(MenuFixture, VibrationButtonTwiceRestoresCrossFlagAndStoresZero) {
  UIManager::vibroEnabled = true;
  Show(menu);
  ASSERT_FALSE(menu.vibroCross->activeSelf());
  menu.OnVibroClick();
  EXPECT_TRUE(menu.vibroCross->activeSelf());
  EXPECT_FALSE(UIManager::vibroEnabled);
  // The preference holds the opposite of the flag: 1 is stored for off and 0 for on.
  EXPECT_EQ(host::Preferences::GetInt(UIManager::kVibroKey), 1);
  menu.OnVibroClick();
  EXPECT_FALSE(menu.vibroCross->activeSelf());
  EXPECT_TRUE(UIManager::vibroEnabled);
  // Tells a stored zero from a key that was never written.
  EXPECT_TRUE(host::Preferences::HasKey(UIManager::kVibroKey));
  EXPECT_EQ(host::Preferences::GetInt(UIManager::kVibroKey), 0);
}

// The hostage count sits in a group of its own, so the screen can hide label and number together.
// The Currency component is created because the tests publish the reward and the balance change on
// its channels.
class WinFixture : public ScreenFixture {
 protected:
  WinFixture() : win(Hidden<WinScreen>("Win")) {
    host::GameObject& s = win.gameObject();
    win.levelName = &Text(s, "Level");
    win.newMoneyText = &Text(s, "Reward");
    win.moneyText = &Text(s, "Money");
    host::GameObject& group = Object(s, "Hostages");
    win.hostageInfo = &group;
    // Starts with a text no showing would write, so an untouched count can be recognised.
    win.hostageText = &world.Create("Count", &group.node()).AddComponent<host::Text>("old", 10.0f, host::Color(1.0f));
    world.Make<Currency>("Currency");
  }
  WinScreen& win;
};

TEST_F(WinFixture, ShowsTheSectorJustWonRewardBalanceAndHostagesAndSaves) {
  struct Case {
    int levelNumberAfterWin, reward, hostages;
    const char *sector, *newMoney;
    bool groupShown;
    const char* hostageText;
  };
  // By the time this screen shows, the level number has already moved on, so 1 is written as
  // SECTOR 1 with nothing added. The second row has no hostages: the group is hidden and its text
  // still holds the x3 of the first row.
  for (const Case& c : {Case{1, 50, 3, "SECTOR 1", "+50", true, "x3"}, Case{2, 0, 0, "SECTOR 2", "+0", false, "x3"},
                        Case{5, 1234, 1, "SECTOR 5", "+1234", true, "x1"}}) {
    SceneController::LevelNumber = c.levelNumberAfterWin;
    Currency::freeHostages = c.hostages;
    Currency::setLevelReward.Publish(c.reward);
    Currency::changeCurrency.Publish(c.reward);
    Show(win);
    EXPECT_EQ(win.levelName->text, c.sector);
    EXPECT_EQ(win.newMoneyText->text, c.newMoney);
    // Compared with the live balance rather than a fixed figure, since the rows share one running
    // currency.
    EXPECT_EQ(win.moneyText->text, std::to_string(Currency::currency));
    EXPECT_EQ(win.hostageInfo->activeSelf(), c.groupShown) << c.sector;
    EXPECT_EQ(win.hostageText->text, c.hostageText) << "a hidden group keeps its old count";
    // The saved number is one above the level number even here, where the sector text is not: 5
    // shows SECTOR 5 and stores 6.
    EXPECT_EQ(host::Preferences::GetInt(Saver::kLevelKey), c.levelNumberAfterWin + 1);
    EXPECT_EQ(host::Preferences::GetInt(Saver::kCoinsKey), Currency::currency);
  }
}

TEST_F(WinFixture, NextLoadsAnotherLevelThenTheMenu) {
  Show(win);
  test_support::ChannelLog log;
  win.OnNextClick();
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"Level::loadAnotherLevel[]", "UIManager::enableScreen[\"MainMenuScreen\"]"}));
}

// The restart text begins switched off and the revive widgets are switched on by the test, so each
// starts opposite to what a showing must leave.
class LoseFixture : public ScreenFixture {
 protected:
  LoseFixture() : lose(Hidden<LoseScreen>("Lose")) {
    host::GameObject& s = lose.gameObject();
    lose.levelName = &Text(s, "Level");
    lose.noThanksButton = &Object(s, "NoThanks");
    lose.reviveText = &Object(s, "Revive");
    lose.restartText = &Object(s, "Restart");
    lose.videoImage = &Image(s, "Video");
    lose.restartText->SetActive(false);
  }
  LoseScreen& lose;
};

TEST_F(LoseFixture, ShowsTheLostSectorSavesAndNeverTheReviveOffer) {
  for (int levelNumber : {0, 3}) {
    SceneController::LevelNumber = levelNumber;
    Currency::currency = 77;
    // Turned on again each round, or the second round would pass on what the first had left
    // hidden.
    lose.noThanksButton->SetActive(true);
    lose.reviveText->SetActive(true);
    lose.videoImage->SetEnabled(true);
    Show(lose);
    // A loss does not advance the level number, so one is added as on the menu: 3 shows SECTOR 4,
    // and 4 is saved.
    EXPECT_EQ(lose.levelName->text, "SECTOR " + std::to_string(levelNumber + 1));
    EXPECT_FALSE(lose.noThanksButton->activeSelf());
    EXPECT_FALSE(lose.reviveText->activeSelf());
    EXPECT_FALSE(lose.videoImage->enabled());
    EXPECT_TRUE(lose.restartText->activeSelf());
    EXPECT_EQ(host::Preferences::GetInt(Saver::kLevelKey), levelNumber + 1);
    EXPECT_EQ(host::Preferences::GetInt(Saver::kCoinsKey), 77);
  }
}

TEST_F(LoseFixture, RetryAndContinueBothGoToTheMenuThenReload) {
  Show(lose);
  // The reverse of the win screen's order: here the menu comes first and the level is reloaded
  // after it.
  const std::vector<std::string> expected{"UIManager::enableScreen[\"MainMenuScreen\"]", "Level::reloadLevel[]"};
  {
    // The inner scope ends this log before the next one starts, so each holds a single click.
    test_support::ChannelLog log;
    lose.OnRetryClick();
    EXPECT_EQ(log.Lines(), expected);
  }
  test_support::ChannelLog log;
  lose.OnContinueClick();
  EXPECT_EQ(log.Lines(), expected);
}

// The tutor starts inactive so that its activation by a showing can be seen. The bars are read
// back as fill amounts, where 1 is full.
class HudFixture : public ScreenFixture {
 protected:
  HudFixture() : hud(Hidden<InGameScreen>("Hud")) {
    host::GameObject& s = hud.gameObject();
    hud.progressBar = &Image(s, "Progress");
    hud.enemyCount = &Text(s, "Enemies");
    hud.healthBar = &Image(s, "Health");
    hud.moneyText = &Text(s, "Money");
    hud.settingsTab = &Object(s, "Tab");
    hud.soundImage = &Object(s, "Sound");
    hud.vibroCross = &Object(s, "Cross");
    hud.tutor = &Object(s, "Tutor");
    hud.tutor->SetActive(false);
  }
  float Health() const { return hud.healthBar->fillAmount(); }
  float Progress() const { return hud.progressBar->fillAmount(); }
  /// A health change as the body announces it: the old value, then the new.
  static void Hp(float before, float after) {
    // Two publications on one channel, so the first call of a play hands the HUD the health it
    // started with before the reduced value arrives.
    Body::sendPlayerHP.Publish(before);
    Body::sendPlayerHP.Publish(after);
  }
  InGameScreen& hud;
};

TEST_F(HudFixture, ShowingSetsCountsFullBarsBalanceIconsClosedTabAndTheTutor) {
  LevelWith(7);
  Currency::currency = 310;
  UIManager::soundEnabled = false;
  UIManager::vibroEnabled = false;
  Show(hud);
  EXPECT_EQ(hud.enemyCount->text, "7/7");
  EXPECT_EQ(Progress(), 1.0f);
  EXPECT_EQ(Health(), 1.0f);
  EXPECT_EQ(hud.moneyText->text, "310");
  EXPECT_FALSE(hud.soundImage->activeSelf());
  EXPECT_TRUE(hud.vibroCross->activeSelf());
  EXPECT_FALSE(hud.settingsTab->activeSelf());
  EXPECT_TRUE(hud.tutor->activeSelf());
  Currency::currency = 400;
  // A health change is an event the HUD reacts to, which gives it a chance to rewrite the money
  // text if it were going to.
  Hp(10.0f, 9.0f);
  EXPECT_EQ(hud.moneyText->text, "310") << "the balance is not refreshed during play";
}

TEST_F(HudFixture, EnemyDeathsCountDownAndFillTheBar) {
  LevelWith(7);
  Show(hud);
  for (int i = 0; i < 3; ++i) Enemy::EnemyDeath.Publish();
  EXPECT_EQ(hud.enemyCount->text, "4/7");
  // The bar shows the enemies left, not those killed: 7 less 3 deaths is 4 of 7.
  EXPECT_FLOAT_EQ(Progress(), 4.0f / 7.0f);
}

TEST_F(HudFixture, HealthReferenceIsTheFirstValueOfAPlayAndHealsAboveItStayFull) {
  LevelWith(2);
  Show(hud);
  Hp(10.0f, 7.0f);
  EXPECT_EQ(hud.startHp(), 10.0f);
  EXPECT_FLOAT_EQ(Health(), 0.7f);
  // 12 against the reference of 10 would be 1.2, so the fill is held at 1. The later 5 is still
  // measured against 10 and gives 0.5.
  Hp(7.0f, 12.0f);
  EXPECT_EQ(Health(), 1.0f);
  EXPECT_EQ(hud.startHp(), 10.0f) << "a later value never moves the reference";
  Hp(12.0f, 5.0f);
  EXPECT_FLOAT_EQ(Health(), 0.5f);
}

TEST_F(HudFixture, ARestartShowsFullBarsAndTakesTheNextFirstValue) {
  LevelWith(5);
  Show(hud);
  Hp(10.0f, 4.0f);
  Enemy::EnemyDeath.Publish();
  ASSERT_FLOAT_EQ(Health(), 0.4f);
  // Hiding forgets the enemy total and the health reference, so the next play takes its own, but
  // the bars keep their last fill until the screen is shown again.
  hud.gameObject().SetActive(false);
  EXPECT_EQ(hud.totalEnemies(), 0);
  EXPECT_EQ(hud.startHp(), InGameScreen::kDefaultHp);
  Enemy::EnemyDeath.Publish();  // hidden: not counted here
  Hp(4.0f, 1.0f);
  EXPECT_FLOAT_EQ(Health(), 0.4f) << "hidden, the bar is left alone";

  LevelWith(3);
  hud.gameObject().SetActive(true);
  EXPECT_EQ(Health(), 1.0f);
  EXPECT_EQ(Progress(), 1.0f);
  EXPECT_EQ(hud.enemyCount->text, "3/3");
  // The first value after the restart becomes the new reference: 15 of 20 is 0.75, where the old
  // reference of 10 would have given a full bar.
  Hp(20.0f, 15.0f);
  EXPECT_EQ(hud.startHp(), 20.0f);
  EXPECT_FLOAT_EQ(Health(), 0.75f);
}

// A level may start with no enemies; the bars must still get numbers a widget can show.
TEST_F(HudFixture, NoEnemiesAtStartOrADeadStartNeverGiveABarANonNumber) {
  LevelWith(0);
  Show(hud);
  EXPECT_EQ(hud.enemyCount->text, "0/0");
  Enemy::EnemyDeath.Publish();
  // The count itself is not held at zero. Only the bar is protected, as a share of zero enemies is
  // given as 0 and not as a division by zero.
  EXPECT_EQ(hud.enemyCount->text, "-1/0");
  EXPECT_TRUE(std::isfinite(Progress()));
  EXPECT_EQ(Progress(), 0.0f);

  Hp(0.0f, 0.0f);  // the first value came from a dead player
  EXPECT_EQ(Health(), 0.0f);
  // 3 fills the bar, so the opening 0 is not what it is measured against; over a whole of zero,
  // game::Ratio gives 0, as the last lines check.
  Hp(0.0f, 3.0f);
  EXPECT_EQ(Health(), 1.0f);
  EXPECT_EQ(game::Ratio(0.0f, 0.0f), 0.0f);
  EXPECT_EQ(game::Ratio(-1.0f, 0.0f), 0.0f);
  EXPECT_EQ(game::Ratio(1.0f, 0.0f), 0.0f);
}

}  // namespace
