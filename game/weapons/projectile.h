// Projectile: an enemy's pooled shot. It flies straight from where the pool put it towards a
// point at bulletSpeed, hurts the player's body it touches, passes through enemies and their
// parts, and ends on anything else or when its lifetime runs out, leaving a bullet-impact
// effect and going back to the pool. Registered for the update exactly while enabled. The
// pool's hand-out gives it its damage and target and a fresh trail; its take-back puts the
// trail away.
#pragma once

#include "game/pool/pooled_shot.h"
#include "game/shared/proj_type.h"
#include "host/core/ref.h"
#include "host/fx/trail_renderer.h"
#include "host/math/types.h"
#include "update_system/updatable.h"

class Projectile : public PooledShot, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(Projectile)

  // Scene values and state, in declaration order.
  host::Ref<host::TrailRenderer> trailRenderer;
  /// Damage to the player's body; the pool sets it at each hand-out.
  float _damage = 1.0f;
  float startLifetime = 3.0f;
  float bulletSpeed = 3.0f;
  /// The kind it is returned under: the kind of the store it comes from.
  EProjType eProjType = EProjType::Bullet;

 protected:
  float _lifetime = 3.0f;
  host::Vec3 _direction{0.0f};

 public:
  /// Turns to fly from here towards the world point `dir` (a point, not a direction).
  void SetDirection(const host::Vec3& dir);
  void SetDamage(int newDamage) { _damage = static_cast<float>(newDamage); }
  void OnSystemUpdate(float deltaTime) override;

  const host::Vec3& direction() const { return _direction; }
  float lifetime() const { return _lifetime; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter(host::Collider& other) override;

  /// Takes the order's damage, faces its target, starts an empty trail.
  void OnHandedOut(const ShotOrder& order) override;
  /// Switches the trail off.
  void OnTakenBack() override;

 protected:
  void DestroyBullet();
};
