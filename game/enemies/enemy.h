// Enemy: a level's enemy. For now only its game-wide channels are declared here, so the level
// and the screens can count deaths; the rest of the class comes with the enemy feature.
#pragma once

#include "game/flow/signal.h"
#include "host/core/component.h"

class Enemy : public host::Component {
 public:
  HOST_COMPONENT(Enemy)

  /// One enemy died (after its reward went to Currency::increaseCurrencyForLevel).
  static constinit inline Signal<> EnemyDeath{"Enemy::EnemyDeath"};
  /// An enemy is about to play its first frame.
  static constinit inline Signal<> EnemyAwakening{"Enemy::EnemyAwakening"};
};
