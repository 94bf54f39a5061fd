/*
 * Flies an enemy's shot in a straight line and settles what it touches. Enabling registers it for
 * the update; the hand-out then fixes damage and direction, and the direction is not corrected in
 * flight. A contact or a used-up lifetime leads to DestroyBullet, which hands it back to the pool.
 */
#include "game/weapons/projectile.h"

#include <glm/geometric.hpp>

#include "game/enemies/enemy.h"
#include "game/player/body.h"
#include "game/pool/pool.h"
#include "game/shared/layers.h"
#include "game/sound/sounds.h"
#include "game/ui/ui_manager.h"
#include "game/weapons/gun.h"
#include "host/core/game_object.h"
#include "host/physics/collider.h"
#include "host/core/time.h"
#include "host/math/rotation.h"
#include "host/platform/haptics.h"
#include "update_system/update_system_ext.h"

using UpdateSys::UpdateSystemExt;

namespace {
// Seconds of flight a trail shows.
constexpr float kTrailSeconds = 0.3f;

// An enemy, its gun, or a part on the enemy layer (the head volume): projectiles fly through.
bool IsEnemyPart(const host::GameObject& object) {
  return object.GetComponent<Enemy>() || object.GetComponent<Gun>() || object.layer() == game::layers::kEnemy;
}
}  // namespace

void Projectile::OnEnable() {
  _lifetime = startLifetime;
  UpdateSystemExt::StartUpdate(this);
}

void Projectile::OnDisable() { UpdateSystemExt::StopUpdate(this); }
void Projectile::OnDestroy() { UpdateSystemExt::StopUpdate(this); }

void Projectile::SetDirection(const host::Vec3& dir) {
  // The shot must already stand at its start, since the direction is measured from there: from (0,
  // 1, 0) to (3, 1, 4) the offset has length 5 and gives (0.6, 0, 0.8). A target at the shot's own
  // place gives a zero direction instead of a division by zero, and the shot does not move.
  const host::Vec3 towards = dir - node().position();
  const float length = glm::length(towards);
  _direction = length > 0.00001f ? towards / length : host::Vec3(0.0f);
  node().SetRotation(host::LookRotation(_direction, host::kUp));
}

void Projectile::OnHandedOut(const ShotOrder& order) {
  _damage = static_cast<float>(order.damage);
  SetDirection(order.target);
  if (host::TrailRenderer* trail = trailRenderer.Get()) {
    // Points left from the last flight are dropped before the trail is shown again.
    trail->Clear();
    trail->SetEnabled(true);
    trail->time = kTrailSeconds;
  }
}

void Projectile::OnTakenBack() {
  if (host::TrailRenderer* trail = trailRenderer.Get()) {
    trail->SetEnabled(false);
    trail->time = 0.0f;
  }
}

void Projectile::OnSystemUpdate(float) {
  if (_lifetime <= 0.0f) {
    DestroyBullet();
    return;
  }
  const float dt = host::Time::deltaTime();
  node().Translate(_direction * dt * bulletSpeed);
  _lifetime -= dt;
}

void Projectile::OnTriggerEnter(host::Collider& other) {
  host::GameObject& object = other.gameObject();
  if (Body* body = object.GetComponent<Body>()) {
    if (UIManager::vibroEnabled) host::Haptics::LightLong();
    game::Sounds::Play(game::SoundId::HitPlayer, node().position());
    body->changeHealth.Publish(_damage);
    DestroyBullet();
    return;
  }
  // Returning without DestroyBullet lets the shot fly on, so it can leave the enemy that fired it.
  if (IsEnemyPart(object)) return;
  game::Sounds::Play(game::SoundId::HitBlock, node().position(), 0.6f, 0.8f * game::Sounds::Variation());
  DestroyBullet();
}

void Projectile::DestroyBullet() {
  _lifetime = startLifetime;
  Pool* pool = Pool::Instance.Get();
  if (!pool) return;
  pool->GetParticle(EParticleTypes::bulletExplosion, node().position());
  // The kind picks the store, so eProjType has to match the store this shot was taken from.
  pool->ReturnBullet(this, eProjType);
}
