/*
 * Runs one level's course from signals held between Awake and OnDisable: deaths count down to the
 * win, drops and pickups move a loot count. The death that takes the count from 1 to 0 ends play,
 * pays, advances and saves within the same call; only the win screen waits, in a routine. The
 * enemy count and ended flag are static, so Awake resets them for each level.
 */
#include "game/flow/level.h"

#include "game/enemies/enemy.h"
#include "game/flow/currency.h"
#include "game/flow/saver.h"
#include "game/flow/scene_controller.h"
#include "game/pickups/loot.h"
#include "game/shared/wrapping.h"
#include "game/sound/sounds.h"
#include "game/ui/ui_manager.h"
#include "host/core/game_object.h"

void Level::Awake() {
  Currency::freeHostages = 0;
  _enemiesLeft = enemyCount;
  _ended = false;
  startThisLevel.Subscribe<&Level::OnStart>(this);
  endThisLevel.Subscribe<&Level::OnEnd>(this);
  finishState.Subscribe<&Level::OnFinished>(this);
  Loot::dropLoot.Subscribe<&Level::IncreaseLoot>(this);
  Loot::pickUpLoot.Subscribe<&Level::DecreaseLoot>(this);
  Enemy::EnemyDeath.Subscribe<&Level::DecreaseEnemies>(this);
}

void Level::OnDisable() {
  startThisLevel.Unsubscribe<&Level::OnStart>(this);
  endThisLevel.Unsubscribe<&Level::OnEnd>(this);
  finishState.Unsubscribe<&Level::OnFinished>(this);
  Loot::dropLoot.Unsubscribe<&Level::IncreaseLoot>(this);
  Loot::pickUpLoot.Unsubscribe<&Level::DecreaseLoot>(this);
  Enemy::EnemyDeath.Unsubscribe<&Level::DecreaseEnemies>(this);
}

void Level::CallAction() {
  UIManager::enableScreen.Publish(EUIType::MainMenuScreen);
  // Handlers run inside Publish, so those of loadedLevel have finished before loaded hands out the
  // orbit geometry.
  loadedLevel.Publish();
  SceneController::loaded.Publish(levelCenter.Get(), distanceFromCenter, rotationLimit, heightLimit);
}

void Level::DecreaseEnemies() {
  const int left = _enemiesLeft;
  _enemiesLeft = game::WrappingAdd(left, -1);
  // Only the step from 1 to 0 wins; later deaths just count on below zero. After the player's
  // death, an enemy still falling to its own counts but wins nothing.
  if (left != 1 || _lost) return;
  game::Sounds::PlayFlat(game::SoundId::WinFanfare);
  endThisLevel.Publish();
  finishState.Publish(true);
  // Overwrites the reward, so it must precede the credit, which adds the pending coins to it; the
  // other way round they would drop out of the total shown.
  Currency::setLevelReward.Publish(moneyForLevel);
  Currency::changeCurrency.Publish(moneyForLevel);
  SceneController::LevelNumber = game::NextLevelNumber(SceneController::LevelNumber);
  // The win is decided: kept now, so quitting before the win screen shows does not lose it.
  Saver::Save();
  StartRoutine(WinRoutine());
}

void Level::OnStart() { _ended = false; }
void Level::OnEnd() { _ended = true; }
void Level::OnFinished(bool won) {
  if (!won) _lost = true;
}

host::Routine Level::WinRoutine() {
  co_await host::WaitSeconds(timeBeforeWinScreen);
  UIManager::enableScreen.Publish(EUIType::WinScreen);
}

void Level::IncreaseLoot(host::GameObject* loot) {
  // With a limit of 3, a fourth drop is hidden and left uncounted, so the count stays 3 until a
  // pickup.
  if (_lootCount >= _lootLimit) {
    if (loot) loot->SetActive(false);
    return;
  }
  _lootCount += 1;
}

void Level::DecreaseLoot() { _lootCount -= 1; }
