// The pause overlay's buttons: resume hides it, restart hides it and does what the lose
// screen's retry does, the settings toggle and say so on their buttons.
#include "game/ui/pause_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/ui_manager.h"
#include "tests/support/channel_log.h"
#include "tests/support/headless_scene.h"

namespace {

using test_support::ChannelLog;
using test_support::HeadlessScene;

// One menu is driven through its click handlers in sequence, so each step starts from the state
// the last one left. The menu component sits on a holder object and shows or hides a child
// overlay, which leaves the component's own object active throughout. Both settings are static
// flags of UIManager, and they must be on when the test begins for the first click to turn them
// off.
TEST(PauseMenu, ResumeRestartAndTheTwoSettings) {
  HeadlessScene world;
  host::GameObject& ui = world.Create("UI");
  UIManager& manager = ui.AddComponent<UIManager>();
  host::GameObject& holder = world.Create("PauseMenu", &ui.node());
  PauseMenu& menu = holder.AddComponent<PauseMenu>();
  host::GameObject& overlay = world.Create("PauseOverlay", &holder.node());
  menu.overlay = &overlay;
  menu.soundText = &world.Create("Sound", &overlay.node()).AddComponent<host::Text>();
  menu.vibroText = &world.Create("Vibro", &overlay.node()).AddComponent<host::Text>();
  overlay.SetActive(false);
  (void)manager;

  EXPECT_FALSE(menu.shown());
  menu.Show(true);
  EXPECT_TRUE(menu.shown());
  EXPECT_EQ(menu.soundText->text, "SOUND: ON");
  menu.OnSoundClick();
  EXPECT_FALSE(UIManager::soundEnabled);
  EXPECT_EQ(menu.soundText->text, "SOUND: OFF");
  menu.OnVibroClick();
  EXPECT_FALSE(UIManager::vibroEnabled);
  EXPECT_EQ(menu.vibroText->text, "VIBRATION: OFF");
  menu.OnResumeClick();
  EXPECT_FALSE(menu.shown());

  menu.Show(true);
  // Opened after Show, so the lines hold only what the restart click publishes: the menu screen
  // first, then the reload.
  ChannelLog log;
  menu.OnRestartClick();
  EXPECT_FALSE(menu.shown());
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{R"(UIManager::enableScreen["MainMenuScreen"])", "Level::reloadLevel[]"}));
}

}  // namespace
