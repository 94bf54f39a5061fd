/*
 * Replaces the projectile's hit with a delayed end. Explode switches the blast volume on and
 * StartDestroy waits out the blast in a routine before DestroyBullet returns the box. The flags
 * exploded and _destroyWaiting keep the blast and the routine from starting twice, because the
 * update goes on calling in during the wait.
 */
#include "game/weapons/tnt.h"

#include <glm/geometric.hpp>

#include "game/player/body.h"
#include "game/pool/pool.h"
#include "game/sound/sounds.h"
#include "host/core/game_object.h"
#include "host/core/time.h"
#include "update_system/update_system_ext.h"

void Tnt::OnDisable() {
  UpdateSys::UpdateSystemExt::StopUpdate(this);
  _destroyWaiting = false;  // deactivation ended the routine
}

void Tnt::OnTakenBack() {
  Projectile::OnTakenBack();
  ClearBlast();
}

void Tnt::SetLevelCenter(const host::Vec3& levelCenterVec, float lvlRadius) {
  levelCenter = levelCenterVec;
  radius = lvlRadius + 1.5f;
}

void Tnt::OnSystemUpdate(float) {
  if (_lifetime <= 0.0f) {
    // A used-up lifetime ends the box without a blast. This branch runs again in each frame of the
    // wait, while the box stands still.
    StartDestroy();
    return;
  }
  const float dt = host::Time::deltaTime();
  if (rotating) node().Rotate(host::Vec3(95.0f * dt, 0.0f, -150.0f * dt));
  node().Translate(_direction * dt * bulletSpeed);
  thisPosition = node().position();
  _lifetime -= dt;
  // Height is dropped from the box's position: with the centre at the origin and radius 14, a box
  // at (10, 5, 10) is 14.14 away and blows up.
  if (glm::distance(host::Vec3(thisPosition.x, 0.0f, thisPosition.z), levelCenter) >= radius) Explode();
}

void Tnt::OnTriggerEnter(host::Collider& other) {
  // Other contacts are ignored here, so the box flies on through them.
  if (other.gameObject().GetComponent<Body>()) Explode();
}

void Tnt::Explode() {
  if (exploded) return;
  exploded = true;
  game::Sounds::Play(game::SoundId::Explosion, node().position(), 1.0f, game::Sounds::Variation());
  host::Collider* volume = explodeRadius.Get();
  if (volume) volume->SetEnabled(true);
  if (Pool* pool = Pool::Instance.Get()) {
    host::ParticleSystem* effect = pool->GetParticle(EParticleTypes::tntExplolosion, node().position());
    if (effect && volume) effect->node().SetLocalScale(volume->node().localScale() * 0.25f);
  }
  StartDestroy();
}

void Tnt::ClearBlast() {
  exploded = false;
  if (host::Collider* volume = explodeRadius.Get()) volume->SetEnabled(false);
}

void Tnt::StartDestroy() {
  // An inactive object gets no routine, and the flag must not be set without one, since only the
  // routine's end or OnDisable clears it.
  if (_destroyWaiting || !gameObject().activeInHierarchy()) return;
  _destroyWaiting = true;
  StartRoutine(DestroyTnt());
}

host::Routine Tnt::DestroyTnt() {
  co_await host::WaitSeconds(wait1ms);
  _destroyWaiting = false;
  ClearBlast();
  DestroyBullet();
}
