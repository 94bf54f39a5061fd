#include "game/weapons/gun.h"

#include <algorithm>
#include <optional>

#include "game/enemies/enemy.h"
#include "game/flow/level.h"
#include "game/flow/scene_controller.h"
#include "game/player/body.h"
#include "game/player/controller.h"
#include "game/pool/pool.h"
#include "game/sound/sounds.h"
#include "game/ui/pointer_movement.h"
#include "game/weapons/tnt.h"
#include "host/core/random.h"
#include "host/core/time.h"
#include "host/physics/physics.h"
#include "update_system/update_system_ext.h"

using UpdateSys::UpdateSystemExt;

namespace {
const host::Vec3 kAboveFeet(0.0f, 1.0f, 0.0f);  // the guns aim at the player's chest
constexpr float kPastChest = 1.0f;              // deeper than the player's body is thick
constexpr float kFirstReach = 4.0f;             // about two enemies' spacing in a crowd

game::SoundId LaunchSound(EProjType type) {
  switch (type) {
    case EProjType::Bullet: return game::SoundId::BulletLaunch;
    case EProjType::Grenade: return game::SoundId::GrenadeLaunch;
    case EProjType::Rocket: return game::SoundId::RocketLaunch;
    case EProjType::Box: return game::SoundId::TntToss;
  }
  return game::SoundId::BulletLaunch;
}
}  // namespace

void Gun::Awake() {
  Controller::sendPlayerTransform.Subscribe<&Gun::SavePlayerTransform>(this);
  PointerMovement::playerFirstInput.Subscribe<&Gun::StartShooting>(this);
  Level::endThisLevel.Subscribe<&Gun::StopShooting>(this);
  SceneController::loaded.Subscribe<&Gun::GetLevelCenter>(this);
  if (Enemy* e = enemy.Get()) e->EnemyDropLoot.Subscribe<&Gun::StopShooting>(this);
}

void Gun::OnDisable() { UpdateSystemExt::StopUpdate(this); }
void Gun::OnDestroy() { UpdateSystemExt::StopUpdate(this); }

void Gun::SavePlayerTransform(host::Node* transf) {
  playerTransform = transf;
  Controller::sendPlayerTransform.Unsubscribe<&Gun::SavePlayerTransform>(this);
}

void Gun::GetLevelCenter(host::Node* levelCenterTr, float levelRadius, host::Vec2, host::Vec2) {
  lvlRadius = levelRadius;
  if (levelCenterTr) {
    const host::Vec3 p = levelCenterTr->position();
    lvlCenter = host::Vec3(p.x, 0.0f, p.z);
  }
}

void Gun::StartShooting() {
  _timer = delayBetweenShots;
  Enemy* e = enemy.Get();
  if (!e) {
    UpdateSystemExt::StartUpdate(this);
    return;
  }
  if (e->gameObject().activeSelf()) {
    UpdateSystemExt::StartUpdate(this);
    _canSeePlayer = false;
  }
}

void Gun::StopShooting() {
  isShooting.Publish(false);
  UpdateSystemExt::StopUpdate(this);
}

void Gun::OnSystemUpdate(float) {
  if (_timer > 0.0f) {
    _timer -= host::Time::deltaTime();
    return;
  }
  host::Node* player = playerTransform.Get();
  host::Node* aim = aimPosition.Get();
  if (!player || !aim) return;
  const host::Vec3 from = aim->position();
  const host::Vec3 toChest = player->position() + kAboveFeet - from;
  const int layers = host::Physics::AllLayersExcept(ignoreWhenAim);
  // What the gun sees is the first thing on the way to the chest, so the ray stops a little
  // past it; only when it meets nothing up to there does the whole range decide. It is looked
  // for over growing reaches from the same point: the first reach that meets anything meets
  // the nearest thing, so the answer is the whole ray's, and a gun whose view is blocked close
  // by (in a crowd) pays for a short ray.
  const float past = glm::length(toChest) + kPastChest;
  const float end = std::min(range, past);
  std::optional<host::RaycastHit> hit;
  for (float reach = kFirstReach;; reach *= 4.0f) {
    hit = host::Physics::Raycast(from, toChest, std::min(reach, end), layers);
    if (hit || reach >= end) break;
  }
  if (!hit && past < range) hit = host::Physics::Raycast(from, toChest, range, layers);
  if (!hit) return;
  if (!hit->collider->gameObject().GetComponent<Body>()) {
    if (_canSeePlayer) {
      isShooting.Publish(false);
      _canSeePlayer = false;
    }
    return;
  }
  if (_canSeePlayer) {
    if (!isAnimationShooting) Shoot();
    return;
  }
  isShooting.Publish(true);
  _timer = delayBetweenFirstShot;
  if (firstShotSpread > 0.0f) _timer += host::Random::Range(0.0f, firstShotSpread);
  _canSeePlayer = true;
}

void Gun::Shoot() {
  if (!_canSeePlayer) return;
  _timer = delayBetweenShots;
  Pool* pool = Pool::Instance.Get();
  host::Node* hole = gunHole.Get();
  host::Node* player = playerTransform.Get();
  if (!pool || !hole || !player) return;
  Projectile* projectile = pool->GetBullet(eProjType, hole->position(), damage, player->position() + kAboveFeet);
  if (!projectile) return;
  game::Sounds::Play(LaunchSound(eProjType), hole->position(), 1.0f, game::Sounds::Variation());
  if (Tnt* tnt = projectile->gameObject().GetComponent<Tnt>()) tnt->SetLevelCenter(lvlCenter, lvlRadius);
}
