// InGameScreen: the HUD while a level is played: the player's health as a bar, the enemies
// left as a bar and as left/total, the balance at the start of play, a settings tab and the
// tutorial pointer, which it starts afresh at every play. While shown it listens to the
// player's health and to enemy deaths; hidden, it listens to nothing.
//
// The first health value after it is shown is the full bar; a level with no enemies (or
// more deaths than enemies at start) never gives a bar a fill that is not a number.
#pragma once

#include "game/ui/ui_screen.h"
#include "host/core/game_object.h"
#include "host/core/ref.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

class InGameScreen : public UIScreen {
 public:
  HOST_COMPONENT(InGameScreen)

  InGameScreen() : UIScreen(EUIType::InGameScreen) {}

  // Scene values, in declaration order.
  /// Fill: enemies left over enemies at start.
  host::Ref<host::Image> progressBar;
  host::Ref<host::Text> enemyCount;
  /// Fill: health over the health at the start of play.
  host::Ref<host::Image> healthBar;
  host::Ref<host::Text> moneyText;
  host::Ref<host::GameObject> settingsTab;
  host::Ref<host::GameObject> soundImage;
  host::Ref<host::GameObject> vibroCross;
  /// The tutorial pointer's object.
  host::Ref<host::GameObject> tutor;

 private:
  int _totalEnemies = 0;
  int _aliveEnemies = 0;
  float _startHp = 10.0f;
  float _currentHp = 10.0f;

 public:
  static constexpr float kDefaultHp = 10.0f;

  /// The first health value of a play: the full-bar reference.
  void SetHP(float hp);
  /// Every later health value.
  void UpdateHp(float newHp);
  /// Resets the enemy display from Level::EnemyCount.
  void SetEnemies();
  /// One enemy died.
  void DecreaseEnemies();

  int totalEnemies() const { return _totalEnemies; }
  int aliveEnemies() const { return _aliveEnemies; }
  float startHp() const { return _startHp; }
  float currentHp() const { return _currentHp; }

  void OnEnable() override;
  void OnDisable() override;
};
