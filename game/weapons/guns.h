// Guns: the player's two guns. While a level is played and the pointer is held, both barrels
// fire a pooled laser shot every interval (the first once the interval has run down after the
// press); every frame they turn towards the point under the aim. Each armor part gained
// raises the level: a shorter interval and more damage, the block-breaking announcement at
// levelToDestroyBlocks, and beam mode (no shots, the beam shown while held) once the damage
// has doubled. Loading another level resets them. Lives on the player's character for the
// whole run; every node and the armor are named by Ref.
#pragma once

#include "game/flow/signal.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/node.h"
#include "host/core/ref.h"
#include "update_system/updatable.h"

class Armor;

class Guns : public host::Component, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(Guns)

  /// The guns got strong enough to shoot destroyable blocks out.
  static constinit inline Signal<> enableBlockDestroy{"Guns::enableBlockDestroy"};
  /// True when a press starts shooting, false when shooting stops.
  Signal<bool> shootingChange;

  // Scene values and state, in declaration order.
  float startDelayBetweenShots = 0.35f;
  float startDamage = 1.0f;
  int levelToDestroyBlocks = 3;
  float upgradePercent = 0.17f;
  host::Ref<host::Node> leftGun;
  host::Ref<host::Node> rightGun;
  host::Ref<host::Node> target;
  host::Ref<host::Node> actualTarget;
  host::Ref<host::GameObject> beam;
  host::Ref<host::Node> camera;
  /// Layers the aim ray passes through.
  int IgnoreMe = 0;
  host::Ref<Armor> armor;
  host::Ref<host::Node> center;

 private:
  float _timer = 1.0f;
  bool _shooting = false;
  bool _beam = false;
  bool _input = false;
  int _gunsLevel = 0;
  float _delayBetweenShots = 0.5f;
  float _damage = 1.0f;
  unsigned _shotSounds = 0;  // which barrel rings higher: heard only

 public:
  /// Length of the aim ray.
  static constexpr float kAimRange = 50.0f;

  float ReturnDamage() const { return _damage; }
  void OnSystemUpdate(float deltaTime) override;

  // Read-outs for tests and tools.
  int gunsLevel() const { return _gunsLevel; }
  float delayBetweenShots() const { return _delayBetweenShots; }
  bool beamMode() const { return _beam; }
  bool shooting() const { return _shooting; }
  /// Laser shots fired and those that struck an enemy, a guard or a TNT, over the whole run.
  long long shotsFired() const { return shotsFired_; }
  long long shotsHit() const { return shotsHit_; }
  /// A laser shot of these guns struck something that counts as a hit.
  void NoteHit() { ++shotsHit_; }

  void Awake() override;

 private:
  void StartShooting();
  void StopShooting();
  void UpgradeWeapon();
  void Shoot();
  void ResetGuns();
  void ShowBeam(bool shown);

  long long shotsFired_ = 0;
  long long shotsHit_ = 0;
};
