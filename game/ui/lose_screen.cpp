/*
 * Sets up the defeat screen anew at each showing, and answers both buttons by publishing the menu
 * request and then the level reload.
 */
#include "game/ui/lose_screen.h"

#include "game/flow/level.h"
#include "game/flow/saver.h"
#include "game/flow/scene_controller.h"
#include "game/ui/screen_text.h"
#include "game/ui/ui_manager.h"

void LoseScreen::OnEnable() {
  game::ReturnShotsInFlight();
  game::SetActive(noThanksButton, false);
  // The caption is given the level number plus one, so level 0 reads as sector 1.
  game::SetText(levelName, game::SectorCaption(SceneController::LevelNumber + 1));
  Saver::Save();
  if (host::Image* video = videoImage.Get()) video->SetEnabled(false);
  game::SetActive(restartText, true);
  game::SetActive(reviveText, false);
  game::SetActive(noThanksButton, false);
}

void LoseScreen::OnRetryClick() {
  UIManager::enableScreen.Publish(EUIType::MainMenuScreen);
  Level::reloadLevel.Publish();
}

void LoseScreen::OnContinueClick() { OnRetryClick(); }
