#include "game/weapons/projectile.h"

#include <glm/geometric.hpp>

#include "game/enemies/enemy.h"
#include "game/player/body.h"
#include "game/pool/pool.h"
#include "game/shared/layers.h"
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
  const host::Vec3 towards = dir - node().position();
  const float length = glm::length(towards);
  _direction = length > 0.00001f ? towards / length : host::Vec3(0.0f);
  node().SetRotation(host::LookRotation(_direction, host::kUp));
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
    body->changeHealth.Publish(_damage);
    DestroyBullet();
    return;
  }
  if (IsEnemyPart(object)) return;
  DestroyBullet();
}

void Projectile::DestroyBullet() {
  _lifetime = startLifetime;
  Pool* pool = Pool::Instance.Get();
  if (!pool) return;
  pool->GetParticle(EParticleTypes::bulletExplosion, node().position());
  pool->ReturnBullet(this, eProjType);
}
