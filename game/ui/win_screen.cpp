/*
 * Refills the widgets from the shared level and currency values on every enable, so nothing shown
 * is carried over from an earlier win.
 */
#include "game/ui/win_screen.h"

#include <string>

#include "game/flow/currency.h"
#include "game/flow/level.h"
#include "game/flow/saver.h"
#include "game/flow/scene_controller.h"
#include "game/ui/screen_text.h"
#include "game/ui/ui_manager.h"

void WinScreen::OnEnable() {
  game::ReturnShotsInFlight();
  // The win has already moved the number on: this is the sector just won, 1-based.
  game::SetText(levelName, game::SectorCaption(SceneController::LevelNumber));
  game::SetText(moneyText, std::to_string(Currency::currency));
  game::SetText(newMoneyText, "+" + std::to_string(Currency::levelReward()));
  if (Currency::freeHostages > 0) {
    game::SetText(hostageText, "x" + std::to_string(Currency::freeHostages));
    game::SetActive(hostageInfo, true);
  } else {
    // Zero hostages leaves the old text in place, so the group itself has to be hidden.
    game::SetActive(hostageInfo, false);
  }
  Saver::Save();
}

void WinScreen::OnNextClick() {
  // The level request is published before the menu is requested.
  Level::loadAnotherLevel.Publish();
  UIManager::enableScreen.Publish(EUIType::MainMenuScreen);
}
