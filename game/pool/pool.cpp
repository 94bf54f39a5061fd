/*
 * Lends out shots, lasers and particle effects from stores filled in Awake and takes them back. A
 * hand-out draws from the store of the wanted kind, readies the object and records it in an active
 * table; a return switches it off, puts it back in its store and drops the record. The tables let
 * ReturnAll gather everything still out at a level load or a revive.
 */
#include "game/pool/pool.h"

#include "game/flow/level.h"
#include "game/player/body.h"
#include "host/core/game_object.h"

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
  // Must follow the store creation above, since the tables are sized from the stores.
  ReserveActive();
}

void Pool::CreateBulletPool(PooledShot* bullet, int poolSize, EProjType eProjType) {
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

void Pool::CreateLaserPool(PooledShot* laserTemplate, int poolSize) {
  LaserType record;
  PoolExtentions::SpawnAndStore(laserTemplate, &record.pooledLasers, poolSize, &node());
  laserTypes.push_back(std::move(record));
}

// One table serves all kinds of bullet, so the store sizes are added up: two stores of 20 reserve
// 40 entries. Lasers and particles are counted the same way.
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

// The first match wins, so if two templates share a kind, requests go to the store created first.
// A kind without a store gives null, which the callers below turn into a null result or an early
// return.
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

PooledShot* Pool::HandOutBullet(EProjType eProjType, const host::Vec3& position, const ShotOrder& order) {
  BulletType* record = FindBulletType(eProjType);
  if (!record) return nullptr;
  // A changed capacity shows that the vector reallocated while serving this request, so the active
  // tables are resized then and not at each hand-out.
  const std::size_t before = record->pooledBullets.capacity();
  PooledShot* bullet = PoolExtentions::GetFromStore(record->pooledBullets, position, &node());
  if (!bullet) return nullptr;
  if (record->pooledBullets.capacity() != before) ReserveActive();  // the store grew
  bullet->OnHandedOut(order);
  // The kind is kept as the entry's value so that ReturnAllBullets can find the right store
  // without being told it.
  activeBullets.Set(bullet, bullet->Id(), eProjType);
  return bullet;
}

PooledShot* Pool::HandOutLaser(const host::Vec3& position, const ShotOrder& order) {
  // Lasers have no kinds: the first store serves every request.
  if (laserTypes.empty()) return nullptr;
  LaserType& record = laserTypes.front();
  const std::size_t before = record.pooledLasers.capacity();
  PooledShot* shot = PoolExtentions::GetFromStore(record.pooledLasers, position, &node());
  if (!shot) return nullptr;
  if (record.pooledLasers.capacity() != before) ReserveActive();
  shot->OnHandedOut(order);
  // The 0 is a filler value; ReturnAllLasers doesn't read it.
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

void Pool::ReturnBullet(PooledShot* bullet, EProjType eProjType) {
  BulletType* record = FindBulletType(eProjType);
  // With an unknown kind there is no store to return to, so the shot is left as it is, still
  // active and still in the table.
  if (!record || !bullet) return;
  bullet->gameObject().SetActive(false);
  bullet->OnTakenBack();
  PoolExtentions::ReturnToStore(bullet, record->pooledBullets, &node());
  activeBullets.Erase(bullet->Id());
}

void Pool::ReturnLaser(PooledShot* shot) {
  if (laserTypes.empty() || !shot) return;
  shot->gameObject().SetActive(false);
  shot->OnTakenBack();
  PoolExtentions::ReturnToStore(shot, laserTypes.front().pooledLasers, &node());
  activeLasers.Erase(shot->Id());
}

void Pool::ReturnParticle(host::ParticleSystem* particleSystem, EParticleTypes eParticleType) {
  ParticleType* record = FindParticleType(eParticleType);
  if (!record || !particleSystem) return;
  // Stopped here for callers that return an effect while it is still playing; one that finished by
  // itself passes through as well.
  particleSystem->Stop();
  particleSystem->gameObject().SetActive(false);
  PoolExtentions::ReturnToStore(particleSystem, record->pooledParticles, &node());
  activeParticles.Erase(particleSystem->Id());
}

// Doesn't call ReturnBullet for each entry: Erase moves the last entry into the hole, which would
// upset this walk. The table is cleared in one go afterwards, and nothing called inside the loop
// may add or erase entries.
void Pool::ReturnAllBullets() {
  for (const auto& entry : activeBullets.entries()) {
    // The key is a raw pointer that doesn't keep its object alive, so the id is checked before the
    // pointer is followed. Entries of destroyed objects are skipped and vanish with the Clear
    // below.
    if (!host::ObjectRegistry::IsAlive(entry.id)) continue;
    PooledShot& bullet = *entry.key;
    bullet.gameObject().SetActive(false);
    bullet.OnTakenBack();
    if (BulletType* record = FindBulletType(entry.value))
      PoolExtentions::ReturnToStore(&bullet, record->pooledBullets, &node());
  }
  activeBullets.Clear();
}

void Pool::ReturnAllLasers() {
  // HandOutLaser records nothing without a store, so there is nothing to gather, and front() below
  // needs one to exist.
  if (laserTypes.empty()) return;
  for (const auto& entry : activeLasers.entries()) {
    if (!host::ObjectRegistry::IsAlive(entry.id)) continue;
    entry.key->gameObject().SetActive(false);
    entry.key->OnTakenBack();
    PoolExtentions::ReturnToStore(entry.key, laserTypes.front().pooledLasers, &node());
  }
  activeLasers.Clear();
}

void Pool::ReturnAllParticles() {
  for (const auto& entry : activeParticles.entries()) {
    if (!host::ObjectRegistry::IsAlive(entry.id)) continue;
    entry.key->Stop();
    entry.key->gameObject().SetActive(false);
    // The value saved by GetParticle picks the store, as with bullets.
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
