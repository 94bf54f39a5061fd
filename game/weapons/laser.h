// Laser: the player's pooled shot. It flies along its forward axis at laserSpeed, shows the
// visual of the guns' level, damages the first enemy it touches with the guns' damage current
// at the hit, sets off a TNT it touches, and ends on the first collider or when its lifetime
// runs out, leaving a laser-impact effect, then goes back to the pool. The guns are named by
// Ref; the level visuals are children of the shot. The pool's hand-out gives it its guns and
// level and registers it for the update.
#pragma once

#include <vector>

#include "game/pool/pooled_shot.h"
#include "host/core/game_object.h"
#include "host/core/ref.h"
#include "update_system/updatable.h"

class Guns;

class Laser : public PooledShot, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(Laser)

  // Scene values and state, in declaration order.
  host::Ref<Guns> guns;
  float startLifetime = 5.0f;
  /// One visual per guns level, by level.
  std::vector<host::Ref<host::GameObject>> levels;
  float laserSpeed = 5.0f;

 private:
  float _lifetime = 5.0f;
  int _level = 0;

 public:
  /// Remembers the guns and takes their node's world rotation.
  void SetGuns(Guns* gun);
  void SetLevel(int level);
  void StartThisUpdate();
  void OnSystemUpdate(float deltaTime) override;
  /// Ends the shot: effect, visuals back to level 0, back to the pool. Only a shot that is out.
  void DestroyLaser();
  /// The guns' damage now; 0 without guns.
  float ReturnDamage() const;

  int level() const { return _level; }
  float lifetime() const { return _lifetime; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter(host::Collider& other) override;

  /// Takes the order's guns and level, and starts its update.
  void OnHandedOut(const ShotOrder& order) override;

 private:
  void UpgradeLaserLevel();
  void DeactivateLaser();
};
