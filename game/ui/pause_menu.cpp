/*
 * Shows and hides the overlay, and passes setting clicks to the UIManager found among its
 * ancestors, rewriting the labels afterwards.
 */
#include "game/ui/pause_menu.h"

#include "game/flow/level.h"
#include "game/ui/ui_manager.h"
#include "host/core/game_object.h"

bool PauseMenu::shown() const {
  const host::GameObject* o = overlay.Get();
  return o && o->activeSelf();
}

void PauseMenu::Show(bool show) {
  if (host::GameObject* o = overlay.Get()) o->SetActive(show);
  // The settings can change while the overlay is hidden, so the labels are refreshed at each
  // opening.
  if (show) ShowSettings();
}

void PauseMenu::OnResumeClick() { Show(false); }

void PauseMenu::OnRestartClick() {
  // Hidden first, so the overlay is not left over the menu.
  Show(false);
  UIManager::enableScreen.Publish(EUIType::MainMenuScreen);
  Level::reloadLevel.Publish();
}

UIManager* PauseMenu::Manager() const {
  // The search starts at this object's own node and the nearest manager wins. With none found, a
  // setting click only rewrites the labels.
  for (const host::Node* n = &node(); n; n = n->parent())
    if (UIManager* ui = n->gameObject().GetComponent<UIManager>()) return ui;
  return nullptr;
}

void PauseMenu::OnSoundClick() {
  if (UIManager* ui = Manager()) ui->EnableSound();
  ShowSettings();
}

void PauseMenu::OnVibroClick() {
  if (UIManager* ui = Manager()) ui->EnableVibro();
  ShowSettings();
}

void PauseMenu::ShowSettings() {
  if (host::Text* t = soundText.Get()) t->text = UIManager::soundEnabled ? "SOUND: ON" : "SOUND: OFF";
  if (host::Text* t = vibroText.Get()) t->text = UIManager::vibroEnabled ? "VIBRATION: ON" : "VIBRATION: OFF";
}
