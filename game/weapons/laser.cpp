/*
 * Carries one pooled shot from hand-out to return. The hand-out gives it guns and level and starts
 * the update, which moves it until its lifetime is used up; a trigger contact can end it sooner.
 * Both ways lead through DestroyLaser, which takes it off the update and resets it before the pool
 * gets it back.
 */
#include "game/weapons/laser.h"

#include "game/enemies/enemy.h"
#include "game/hostages/killer.h"
#include "game/objects/block.h"
#include "game/pool/pool.h"
#include "game/sound/sounds.h"
#include "game/weapons/guns.h"
#include "game/weapons/tnt.h"
#include "host/core/time.h"
#include "host/physics/collider.h"
#include "update_system/update_system_ext.h"

using UpdateSys::UpdateSystemExt;

void Laser::OnEnable() {
  _lifetime = startLifetime;
  UpgradeLaserLevel();
}

void Laser::OnDisable() { UpdateSystemExt::StopUpdate(this); }
void Laser::OnDestroy() { UpdateSystemExt::StopUpdate(this); }

void Laser::SetGuns(Guns* gun) {
  guns = gun;
  if (gun) node().SetRotation(gun->node().rotation());
}

void Laser::SetLevel(int level) {
  _level = level;
  UpgradeLaserLevel();
}

void Laser::StartThisUpdate() { UpdateSystemExt::StartUpdate(this); }

void Laser::OnHandedOut(const ShotOrder& order) {
  SetGuns(order.guns);
  SetLevel(order.level);
  StartThisUpdate();
}

void Laser::UpgradeLaserLevel() {
  // A level outside the list switches nothing on: with five visuals, level 5 and above add none.
  // Hiding is left to DeactivateLaser.
  if (_level < 0 || _level >= static_cast<int>(levels.size())) return;
  if (host::GameObject* visual = levels[static_cast<std::size_t>(_level)].Get()) visual->SetActive(true);
}

void Laser::DeactivateLaser() {
  for (const host::Ref<host::GameObject>& visual : levels)
    if (host::GameObject* v = visual.Get()) v->SetActive(false);
}

float Laser::ReturnDamage() const {
  // Asked at the moment of contact, so an upgrade gained while the shot is in flight already
  // counts.
  const Guns* g = guns.Get();
  return g ? g->ReturnDamage() : 0.0f;
}

void Laser::OnSystemUpdate(float) {
  if (_lifetime <= 0.0f) {
    DestroyLaser();
    return;
  }
  const float dt = host::Time::deltaTime();
  node().Translate(node().forward() * dt * laserSpeed);
  _lifetime -= dt;
}

void Laser::OnTriggerEnter(host::Collider& other) {
  host::GameObject& object = other.gameObject();
  bool hit = true;
  if (Enemy* enemy = object.GetComponent<Enemy>()) {
    enemy->LoseHealth(ReturnDamage(), false);
  } else if (Tnt* tnt = object.GetComponent<Tnt>()) {
    tnt->Explode();
  } else if (object.GetComponent<Block>()) {
    game::Sounds::Play(game::SoundId::HitBlock, node().position(), 0.8f, game::Sounds::Variation());
    hit = false;
  } else {
    hit = object.GetComponent<Killer>() != nullptr;  // the guard ends itself on the contact
  }
  // Blocks and plain scenery end the shot without raising the guns' hit count.
  if (hit)
    if (Guns* g = guns.Get()) g->NoteHit();
  DestroyLaser();
}

void Laser::DestroyLaser() {
  // A shot that is back in its store is not out: a second end in the same step does nothing.
  if (!gameObject().activeSelf()) return;
  UpdateSystemExt::StopUpdate(this);
  DeactivateLaser();
  Pool* pool = Pool::Instance.Get();
  if (pool) pool->GetParticle(EParticleTypes::laserExplosion, node().position());
  // State is reset before the return, so that OnEnable, which shows the visual of _level, does not
  // bring up the old level's visual on the next flight.
  _level = 0;
  _lifetime = startLifetime;
  UpgradeLaserLevel();
  if (pool) pool->ReturnLaser(this);
}
