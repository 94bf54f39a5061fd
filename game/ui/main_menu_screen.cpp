/*
 * Fills the menu's labels and icons from shared game state at each showing, and turns button
 * clicks into signals or setting changes.
 */
#include "game/ui/main_menu_screen.h"

#include <string>

#include "game/flow/currency.h"
#include "game/flow/level.h"
#include "game/flow/scene_controller.h"
#include "game/ui/screen_text.h"
#include "game/ui/ui_manager.h"
#include "host/platform/preferences.h"

void MainMenuScreen::OnEnable() {
  game::SetText(levelName, game::SectorCaption(SceneController::LevelNumber + 1));
  game::SetText(moneyText, std::to_string(Currency::currency));
  // Nobody has died yet, so the same count serves as both left and total.
  game::SetText(enemyCount, game::CountOf(Level::EnemyCount(), Level::EnemyCount()));
  game::SetActive(soundImage, UIManager::soundEnabled);
  game::SetActive(vibroCross, !UIManager::vibroEnabled);
}

void MainMenuScreen::OnStartClick() {
  Level::startThisLevel.Publish();
  UIManager::enableScreen.Publish(EUIType::InGameScreen);
}

void MainMenuScreen::OnSettingsClick() {
  if (host::GameObject* tab = settingsTab.Get()) tab->SetActive(!tab->activeSelf());
}

void MainMenuScreen::OnVibroClick() {
  // The cross is flipped from its own state, which relies on OnEnable having matched it to the
  // setting.
  if (host::GameObject* cross = vibroCross.Get()) cross->SetActive(!cross->activeSelf());
  const bool old = UIManager::vibroEnabled;
  UIManager::vibroEnabled = !old;
  // The stored number is the inverse of the new flag: switching vibration off writes 1, switching
  // it on writes 0.
  host::Preferences::SetInt(UIManager::kVibroKey, old ? 1 : 0);
}
