// Level: the component on the root of every level template. One level is in the scene at a
// time; SceneController instantiates it and destroys it at the next load. The level carries
// the orbit geometry, announces itself once in place (CallAction), counts its enemies down
// to a win, pays the reward, advances the level number, shows the win screen after a delay
// and limits how much loot is out at once. Its scene values are public so level files can
// set them on the template.
#pragma once

#include "game/flow/signal.h"
#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/ref.h"
#include "host/core/routine.h"
#include "host/math/types.h"

class Level : public host::Component {
 public:
  HOST_COMPONENT(Level)

  /// Play starts (menu start button, or a revive).
  static constinit inline Signal<> startThisLevel{"Level::startThisLevel"};
  /// Play stops: the last enemy died or the player did.
  static constinit inline Signal<> endThisLevel{"Level::endThisLevel"};
  /// A new level is in place (the pool and the player reset on it).
  static constinit inline Signal<> loadedLevel{"Level::loadedLevel"};
  /// Replace the level by the next one.
  static constinit inline Signal<> loadAnotherLevel{"Level::loadAnotherLevel"};
  /// Play the same level again.
  static constinit inline Signal<> reloadLevel{"Level::reloadLevel"};
  /// The level ended: true when won, false when the player died.
  static constinit inline Signal<bool> finishState{"Level::finishState"};

  // Scene values, in declaration order.
  /// Seconds of game time between the last enemy's death and the win screen.
  float timeBeforeWinScreen = 1.0f;
  /// Base reward in coins.
  int moneyForLevel = 50;
  /// Most loot items that may be out (dropped, not picked up) at once.
  int _lootLimit = 3;
  /// The node the player orbits.
  host::Ref<host::Node> levelCenter;
  /// Radius of the player's orbit.
  float distanceFromCenter = 3.0f;
  /// Pitch limits of the orbit in degrees (min, max).
  host::Vec2 rotationLimit{-40.0f, 40.0f};
  /// Height limits of the orbit (min, max).
  host::Vec2 heightLimit{-5.0f, 5.0f};

  /// Enemies of the current level still to be killed (below 0 after extra deaths).
  static int EnemyCount() { return _enemiesLeft; }
  /// From a level's end (won or lost) to the next start or load: nothing is gained meanwhile.
  static bool Ended() { return _ended; }

 private:
  static inline int _enemiesLeft = 0;
  static inline bool _ended = false;
  int _lootCount = 0;
  /// Set by the player's death; a lost level stays lost until it is loaded again.
  bool _lost = false;

 public:
  /// Enemies the level must lose to be won; every level template sets it.
  int enemyCount = 0;

  /// Announces the level; the scene controller calls it once, at the end of the frame in
  /// which it instantiated the level.
  void CallAction();

  /// Loot items out at present.
  int lootCount() const { return _lootCount; }

  void Awake() override;
  void OnDisable() override;

 private:
  void DecreaseEnemies();
  void OnStart();
  void OnEnd();
  void OnFinished(bool won);
  void IncreaseLoot(host::GameObject* loot);
  void DecreaseLoot();
  host::Routine WinRoutine();
};
