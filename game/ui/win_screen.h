// WinScreen: the screen after a won level. Each time it is shown it takes every shot and
// projectile still in flight back, writes the sector just won, the balance, the level's
// reward and the freed hostages (their group only when there were any), and saves progress;
// its button goes on to the next level. The scene owns the widgets it names.
#pragma once

#include "game/ui/ui_screen.h"
#include "host/core/game_object.h"
#include "host/core/ref.h"
#include "host/ui/text.h"

class WinScreen : public UIScreen {
 public:
  HOST_COMPONENT(WinScreen)

  WinScreen() : UIScreen(EUIType::WinScreen) {}

  // Scene values, in declaration order.
  host::Ref<host::Text> levelName;
  host::Ref<host::Text> newMoneyText;
  host::Ref<host::Text> moneyText;
  host::Ref<host::Text> hostageText;
  /// The freed-hostages group, shown only when hostages were freed.
  host::Ref<host::GameObject> hostageInfo;

  /// Next button: the next level replaces this one and the menu comes up.
  void OnNextClick();

  void OnEnable() override;
};
