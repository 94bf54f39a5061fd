#include "game/flow/level.h"

#include "game/enemies/enemy.h"
#include "game/flow/currency.h"
#include "game/flow/scene_controller.h"
#include "game/pickups/loot.h"
#include "game/shared/wrapping.h"
#include "game/sound/sounds.h"
#include "game/ui/ui_manager.h"
#include "host/core/game_object.h"

void Level::Awake() {
  Currency::freeHostages = 0;
  _enemiesLeft = enemyCount;
  Loot::dropLoot.Subscribe<&Level::IncreaseLoot>(this);
  Loot::pickUpLoot.Subscribe<&Level::DecreaseLoot>(this);
  Enemy::EnemyDeath.Subscribe<&Level::DecreaseEnemies>(this);
}

void Level::OnDisable() {
  Loot::dropLoot.Unsubscribe<&Level::IncreaseLoot>(this);
  Loot::pickUpLoot.Unsubscribe<&Level::DecreaseLoot>(this);
  Enemy::EnemyDeath.Unsubscribe<&Level::DecreaseEnemies>(this);
}

void Level::CallAction() {
  UIManager::enableScreen.Publish(EUIType::MainMenuScreen);
  loadedLevel.Publish();
  SceneController::loaded.Publish(levelCenter.Get(), distanceFromCenter, rotationLimit, heightLimit);
}

void Level::DecreaseEnemies() {
  const int left = _enemiesLeft;
  _enemiesLeft = game::WrappingAdd(left, -1);
  // Only the step from 1 to 0 wins; later deaths just count on below zero.
  if (left != 1) return;
  game::Sounds::PlayFlat(game::SoundId::WinFanfare);
  endThisLevel.Publish();
  finishState.Publish(true);
  Currency::setLevelReward.Publish(moneyForLevel);
  Currency::changeCurrency.Publish(moneyForLevel);
  SceneController::LevelNumber = game::NextLevelNumber(SceneController::LevelNumber);
  StartRoutine(WinRoutine());
}

host::Routine Level::WinRoutine() {
  co_await host::WaitSeconds(timeBeforeWinScreen);
  UIManager::enableScreen.Publish(EUIType::WinScreen);
}

void Level::IncreaseLoot(host::GameObject* loot) {
  if (_lootCount >= _lootLimit) {
    if (loot) loot->SetActive(false);
    return;
  }
  _lootCount += 1;
}

void Level::DecreaseLoot() { _lootCount -= 1; }
