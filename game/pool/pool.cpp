#include "game/pool/pool.h"

#include "game/flow/level.h"
#include "game/player/body.h"
#include "game/weapons/laser.h"
#include "game/weapons/projectile.h"
#include "game/weapons/tnt.h"
#include "host/core/game_object.h"
#include "host/fx/trail_renderer.h"

namespace {
constexpr float kTrailSeconds = 0.3f;
}

void Pool::Awake() {
  Instance = this;
  Level::loadedLevel.Subscribe<&Pool::ReturnAll>(this);
  Body::revivePlayer.Subscribe<&Pool::ReturnAll>(this);
  // A template without its kind has nothing to be asked for by: it gets no store.
  for (std::size_t i = 0; i < bullets.size() && i < bulletsShapes.size(); ++i)
    CreateBulletPool(bullets[i].Get(), bulletCount, bulletsShapes[i]);
  CreateLaserPool(laser.Get(), laserCount);
  for (std::size_t i = 0; i < poolParticles.size() && i < particleTypes.size(); ++i)
    CreateParticlePool(poolParticles[i].Get(), particleCount, particleTypes[i]);
  ReserveActive();
}

void Pool::CreateBulletPool(Projectile* bullet, int poolSize, EProjType eProjType) {
  BulletType record;
  PoolExtentions::SpawnAndStore(bullet, &record.pooledBullets, poolSize, &node());
  record.eProjType = eProjType;
  bulletTypes.push_back(std::move(record));
}

void Pool::CreateParticlePool(host::ParticleSystem* ps, int poolSize, EParticleTypes eParticleType) {
  ParticleType record;
  PoolExtentions::SpawnAndStore(ps, &record.pooledParticles, poolSize, &node());
  record.EParticle = eParticleType;
  particles.push_back(std::move(record));
}

void Pool::CreateLaserPool(Laser* laserTemplate, int poolSize) {
  LaserType record;
  PoolExtentions::SpawnAndStore(laserTemplate, &record.pooledLasers, poolSize, &node());
  laserTypes.push_back(std::move(record));
}

void Pool::ReserveActive() {
  std::size_t n = 0;
  for (const BulletType& t : bulletTypes) n += t.pooledBullets.size();
  activeBullets.Reserve(n);
  n = 0;
  for (const LaserType& t : laserTypes) n += t.pooledLasers.size();
  activeLasers.Reserve(n);
  n = 0;
  for (const ParticleType& t : particles) n += t.pooledParticles.size();
  activeParticles.Reserve(n);
}

BulletType* Pool::FindBulletType(EProjType eProjType) {
  for (BulletType& t : bulletTypes)
    if (t.eProjType == eProjType) return &t;
  return nullptr;
}

ParticleType* Pool::FindParticleType(EParticleTypes eParticleType) {
  for (ParticleType& t : particles)
    if (t.EParticle == eParticleType) return &t;
  return nullptr;
}

Projectile* Pool::GetBullet(EProjType eProjType, const host::Vec3& position, int damage, const host::Vec3& direction) {
  BulletType* record = FindBulletType(eProjType);
  if (!record) return nullptr;
  const std::size_t before = record->pooledBullets.capacity();
  Projectile* bullet = PoolExtentions::GetFromStore(record->pooledBullets, position, &node());
  if (!bullet) return nullptr;
  if (record->pooledBullets.capacity() != before) ReserveActive();  // the store grew
  bullet->_damage = static_cast<float>(damage);
  bullet->SetDirection(direction);
  if (host::TrailRenderer* trail = bullet->trailRenderer.Get()) {
    trail->Clear();
    trail->SetEnabled(true);
    trail->time = kTrailSeconds;
  }
  activeBullets.Set(bullet, bullet->Id(), eProjType);
  return bullet;
}

Laser* Pool::GetLaser(const host::Vec3& position, Guns* gun, int level) {
  if (laserTypes.empty()) return nullptr;
  LaserType& record = laserTypes.front();
  const std::size_t before = record.pooledLasers.capacity();
  Laser* shot = PoolExtentions::GetFromStore(record.pooledLasers, position, &node());
  if (!shot) return nullptr;
  if (record.pooledLasers.capacity() != before) ReserveActive();
  shot->SetGuns(gun);
  shot->SetLevel(level);
  shot->StartThisUpdate();
  activeLasers.Set(shot, shot->Id(), 0);
  return shot;
}

host::ParticleSystem* Pool::GetParticle(EParticleTypes eParticleType, const host::Vec3& position) {
  ParticleType* record = FindParticleType(eParticleType);
  if (!record) return nullptr;
  const std::size_t before = record->pooledParticles.capacity();
  host::ParticleSystem* effect = PoolExtentions::GetFromStore(record->pooledParticles, position, &node());
  if (!effect) return nullptr;
  if (record->pooledParticles.capacity() != before) ReserveActive();
  effect->Play();
  activeParticles.Set(effect, effect->Id(), eParticleType);
  return effect;
}

void Pool::PutTrailAway(Projectile& bullet) {
  if (host::TrailRenderer* trail = bullet.trailRenderer.Get()) {
    trail->SetEnabled(false);
    trail->time = 0.0f;
  }
}

void Pool::ReturnBullet(Projectile* bullet, EProjType eProjType) {
  BulletType* record = FindBulletType(eProjType);
  if (!record || !bullet) return;
  bullet->gameObject().SetActive(false);
  PutTrailAway(*bullet);
  // A box taken back in the middle of its blast must not fly out again with a live volume.
  if (Tnt* tnt = dynamic_cast<Tnt*>(bullet)) tnt->ClearBlast();
  PoolExtentions::ReturnToStore(bullet, record->pooledBullets, &node());
  activeBullets.Erase(bullet->Id());
}

void Pool::ReturnLaser(Laser* shot) {
  if (laserTypes.empty() || !shot) return;
  shot->gameObject().SetActive(false);
  PoolExtentions::ReturnToStore(shot, laserTypes.front().pooledLasers, &node());
  activeLasers.Erase(shot->Id());
}

void Pool::ReturnParticle(host::ParticleSystem* particleSystem, EParticleTypes eParticleType) {
  ParticleType* record = FindParticleType(eParticleType);
  if (!record || !particleSystem) return;
  particleSystem->Stop();
  particleSystem->gameObject().SetActive(false);
  PoolExtentions::ReturnToStore(particleSystem, record->pooledParticles, &node());
  activeParticles.Erase(particleSystem->Id());
}

void Pool::ReturnAllBullets() {
  for (const auto& entry : activeBullets.entries()) {
    if (!host::ObjectRegistry::IsAlive(entry.id)) continue;
    Projectile& bullet = *entry.key;
    PutTrailAway(bullet);
    bullet.gameObject().SetActive(false);
    if (Tnt* tnt = dynamic_cast<Tnt*>(&bullet)) tnt->ClearBlast();
    if (BulletType* record = FindBulletType(entry.value))
      PoolExtentions::ReturnToStore(&bullet, record->pooledBullets, &node());
  }
  activeBullets.Clear();
}

void Pool::ReturnAllLasers() {
  if (laserTypes.empty()) return;
  for (const auto& entry : activeLasers.entries()) {
    if (!host::ObjectRegistry::IsAlive(entry.id)) continue;
    entry.key->gameObject().SetActive(false);
    PoolExtentions::ReturnToStore(entry.key, laserTypes.front().pooledLasers, &node());
  }
  activeLasers.Clear();
}

void Pool::ReturnAllParticles() {
  for (const auto& entry : activeParticles.entries()) {
    if (!host::ObjectRegistry::IsAlive(entry.id)) continue;
    entry.key->Stop();
    entry.key->gameObject().SetActive(false);
    if (ParticleType* record = FindParticleType(entry.value))
      PoolExtentions::ReturnToStore(entry.key, record->pooledParticles, &node());
  }
  activeParticles.Clear();
}

void Pool::ReturnAll() {
  ReturnAllBullets();
  ReturnAllLasers();
  ReturnAllParticles();
}
