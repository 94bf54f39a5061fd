// Enemy: an enemy figure of a level. It owns the enemy's health, turns the enemy towards the
// player about the vertical, and runs the death sequence once (coin burst, reward, the
// level's death count, its own EnemyDropLoot, hidden) when its health reaches 0 or when it
// has fallen more than 3 units below where it started. Every damage source calls LoseHealth.
// The level owns the enemy; the player's node is named by Ref.
#pragma once

#include "game/flow/signal.h"
#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/ref.h"
#include "update_system/updatable.h"

class Enemy : public host::Component, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(Enemy)

  /// This enemy died (once).
  Signal<> EnemyDropLoot;
  /// The health, before the first frame and after every damage.
  Signal<float> EnemyHealthChange;
  /// The player's aim took (true) or left (false) this enemy; the enemy detector publishes it.
  Signal<bool> EnemyAtAim;
  /// One enemy died (after its reward went to Currency::increaseCurrencyForLevel).
  static constinit inline Signal<> EnemyDeath{"Enemy::EnemyDeath"};
  /// An enemy is about to play its first frame.
  static constinit inline Signal<> EnemyAwakening{"Enemy::EnemyAwakening"};

  // Scene values and state, in declaration order.
  bool isBoss = false;
  int reward = 5;
  /// Current health; no lower bound.
  float healthPoints = 10.0f;

 private:
  bool _isDead = false;
  host::Ref<host::Node> _playerTransform;
  float _startHeight = 0.0f;

 public:
  /// Falling more than this below the start height kills.
  static constexpr float kDeadlyFall = 3.0f;

  void LoseHealth(float damage, bool isHeadshot);
  void OnSystemUpdate(float deltaTime) override;

  bool isDead() const { return _isDead; }
  float startHeight() const { return _startHeight; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SavePlayerTransform(host::Node* node);
  void KillThisEnemy();
};
