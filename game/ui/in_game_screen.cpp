/*
 * Keeps the bars and labels of the play screen in step with two signals. OnEnable fills the
 * display and subscribes, health and death events then update it, and OnDisable unsubscribes and
 * resets the numbers for the next play.
 */
#include "game/ui/in_game_screen.h"

#include <string>

#include "game/enemies/enemy.h"
#include "game/flow/currency.h"
#include "game/flow/level.h"
#include "game/player/body.h"
#include "game/ui/screen_text.h"
#include "game/ui/ui_manager.h"

void InGameScreen::OnEnable() {
  // SetHP handles only the first value, then puts UpdateHp in its place.
  Body::sendPlayerHP.Subscribe<&InGameScreen::SetHP>(this);
  Enemy::EnemyDeath.Subscribe<&InGameScreen::DecreaseEnemies>(this);
  game::SetFill(healthBar, 1.0f);
  game::SetFill(progressBar, 1.0f);
  game::SetText(moneyText, std::to_string(Currency::currency));
  SetEnemies();
  game::SetActive(soundImage, UIManager::soundEnabled);
  game::SetActive(vibroCross, !UIManager::vibroEnabled);
  game::SetActive(settingsTab, false);
  game::SetActive(tutor, true);
}

void InGameScreen::OnDisable() {
  _totalEnemies = 0;
  _aliveEnemies = 0;
  _startHp = kDefaultHp;
  _currentHp = kDefaultHp;
  Enemy::EnemyDeath.Unsubscribe<&InGameScreen::DecreaseEnemies>(this);
  // Either health handler may be the current one, depending on whether a first value has arrived,
  // so both are removed.
  Body::sendPlayerHP.Unsubscribe<&InGameScreen::UpdateHp>(this);
  Body::sendPlayerHP.Unsubscribe<&InGameScreen::SetHP>(this);
}

void InGameScreen::SetHP(float hp) {
  // The bar is left alone here, since OnEnable already filled it.
  _startHp = hp;
  _currentHp = hp;
  Body::sendPlayerHP.Unsubscribe<&InGameScreen::SetHP>(this);
  Body::sendPlayerHP.Subscribe<&InGameScreen::UpdateHp>(this);
}

void InGameScreen::UpdateHp(float newHp) {
  _currentHp = newHp;
  // A reference of 0 or less (the first value came from a dead player) cannot be divided
  // by: any health above nothing is then a full bar.
  if (_startHp > 0.0f)
    game::SetFill(healthBar, game::Ratio(newHp, _startHp));
  else
    game::SetFill(healthBar, newHp > 0.0f ? 1.0f : 0.0f);
}

void InGameScreen::SetEnemies() {
  // The total stays fixed as the divisor while deaths lower only the alive count: after 2 deaths
  // among 8 enemies the label and bar work from 6 and 8.
  _totalEnemies = _aliveEnemies = Level::EnemyCount();
  game::SetText(enemyCount, game::CountOf(_aliveEnemies, _totalEnemies));
  game::SetFill(progressBar, 1.0f);
}

void InGameScreen::DecreaseEnemies() {
  _aliveEnemies -= 1;
  game::SetText(enemyCount, game::CountOf(_aliveEnemies, _totalEnemies));
  game::SetFill(progressBar, game::Ratio(static_cast<float>(_aliveEnemies), static_cast<float>(_totalEnemies)));
}
