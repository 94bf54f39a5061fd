// Gun: an enemy's weapon. From the player's first touch it looks for the player along a
// sight ray; on first sight it announces isShooting, waits its first delay, then fires one
// pooled projectile of its kind at the player every interval while the player stays in sight
// (or leaves each shot to the enemy's animation). A TNT it throws learns the level's centre
// and radius. It stops when its enemy dies and when the level ends. Nodes are named by Ref.
#pragma once

#include "game/flow/signal.h"
#include "game/shared/proj_type.h"
#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/ref.h"
#include "host/math/types.h"
#include "update_system/updatable.h"

class Enemy;

class Gun : public host::Component, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(Gun)

  /// True at first sight of the player, false when sight is lost or the gun stops.
  Signal<bool> isShooting;

  // Scene values and state, in declaration order.
  bool isAnimationShooting = false;
  /// Layers the sight ray passes through.
  int ignoreWhenAim = 0;
  float range = 300.0f;
  host::Ref<host::Node> gunHole;
  host::Ref<host::Node> aimPosition;
  float delayBetweenShots = 0.5f;
  float delayBetweenFirstShot = 0.0f;
  /// Up to this many seconds added to the first delay, drawn from the run's seeded generator
  /// at each first sight, so guns of one level do not all open fire in step.
  float firstShotSpread = 0.0f;
  host::Ref<Enemy> enemy;
  int damage = 1;
  EProjType eProjType = EProjType::Bullet;

 private:
  float _timer = 1.0f;
  bool _canSeePlayer = false;

 public:
  host::Ref<host::Node> playerTransform;
  host::Vec3 lvlCenter{0.0f};
  float lvlRadius = 0.0f;

  /// Fires one projectile at the player, if in sight. The animation's event calls it too.
  void Shoot();
  /// The level-loaded payload: centre and radius kept, the limits ignored.
  void GetLevelCenter(host::Node* levelCenterTr, float levelRadius, host::Vec2 rotationLimit, host::Vec2 heightLimit);
  void OnSystemUpdate(float deltaTime) override;

  bool canSeePlayer() const { return _canSeePlayer; }
  float timer() const { return _timer; }

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SavePlayerTransform(host::Node* transf);
  void StartShooting();
  void StopShooting();
};
