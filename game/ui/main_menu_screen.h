// MainMenuScreen: the screen before play. Each time it is shown it writes the sector about to
// be played, the coin balance and the level's enemy count, and sets the settings icons from
// the two settings; its buttons start the level, open and close the settings tab and toggle
// vibration. The scene owns the widgets it names; it keeps no state of its own.
#pragma once

#include "game/ui/ui_screen.h"
#include "host/core/game_object.h"
#include "host/core/ref.h"
#include "host/ui/text.h"

class MainMenuScreen : public UIScreen {
 public:
  HOST_COMPONENT(MainMenuScreen)

  MainMenuScreen() : UIScreen(EUIType::MainMenuScreen) {}

  // Scene values, in declaration order.
  host::Ref<host::Text> levelName;
  host::Ref<host::Text> enemyCount;
  host::Ref<host::GameObject> settingsTab;
  /// Shown while sound is on.
  host::Ref<host::GameObject> soundImage;
  /// Shown while vibration is off.
  host::Ref<host::GameObject> vibroCross;
  host::Ref<host::Text> moneyText;

  /// Start button: play begins and the in-game screen comes up.
  void OnStartClick();
  /// Settings button: opens or closes the tab.
  void OnSettingsClick();
  /// Vibration button of the tab: flips the setting and stores it.
  void OnVibroClick();

  void OnEnable() override;
};
