/*
 * Updates from Start until death turn the enemy and watch its fall, while damage arrives through
 * LoseHealth; both routes end in KillThisEnemy, which stops the updates and hides the object.
 */
#include "game/enemies/enemy.h"

#include "game/flow/currency.h"
#include "game/player/controller.h"
#include "game/pool/pool.h"
#include "game/sound/sounds.h"
#include "game/ui/praise_controller.h"
#include "host/core/game_object.h"
#include "host/core/time.h"
#include "host/math/rotation.h"
#include "update_system/update_system_ext.h"

using UpdateSys::UpdateSystemExt;

void Enemy::Awake() { Controller::sendPlayerTransform.Subscribe<&Enemy::SavePlayerTransform>(this); }

void Enemy::SavePlayerTransform(host::Node* node) {
  _playerTransform = node;
  // One delivery is enough: later transforms are not taken.
  Controller::sendPlayerTransform.Unsubscribe<&Enemy::SavePlayerTransform>(this);
}

void Enemy::Start() {
  EnemyHealthChange.Publish(healthPoints);
  EnemyAwakening.Publish();
  _startHeight = node().position().y;
  UpdateSystemExt::StartUpdate(this);
}

void Enemy::OnDestroy() { UpdateSystemExt::StopUpdate(this); }

void Enemy::OnSystemUpdate(float) {
  if (_isDead) return;
  if (host::Node* player = _playerTransform.Get()) {
    const host::Vec3 here = node().position();
    const host::Vec3 there = player->position();
    // Without the height difference the enemy stays upright when the player is higher or lower.
    const host::Vec3 d(there.x - here.x, 0.0f, there.z - here.z);
    const host::Quat target = host::LookRotation(d, host::kUp);
    // Each frame covers deltaTime * 15 of the remaining turn, 0.3 of it at 0.02 s.
    node().SetRotation(host::Slerp(node().rotation(), target, host::Time::deltaTime() * 15.0f));
  }
  // Started at height 5, it dies below 2, not at 2.
  if (_startHeight - node().position().y > kDeadlyFall) KillThisEnemy();
}

void Enemy::LoseHealth(float damage, bool isHeadshot) {
  if (!_isDead) game::Sounds::Play(isHeadshot ? game::SoundId::Headshot : game::SoundId::HitEnemy, node().position());
  healthPoints -= damage;
  EnemyHealthChange.Publish(healthPoints);
  // A dead enemy still loses health and publishes it, but cannot die twice.
  if (_isDead || healthPoints > 0.0f) return;
  if (isHeadshot) PraiseController::isBoxDeath.Publish(false);
  KillThisEnemy();
}

void Enemy::KillThisEnemy() {
  if (Pool* pool = Pool::Instance.Get()) pool->GetParticle(EParticleTypes::moneyExplosion, node().position());
  if (_isDead) return;
  // Set before the publishes, so a listener calling LoseHealth cannot restart the sequence.
  _isDead = true;
  game::Sounds::Play(game::SoundId::EnemyDeath, node().position());
  UpdateSystemExt::StopUpdate(this);
  Currency::increaseCurrencyForLevel.Publish(reward);
  EnemyDeath.Publish();
  EnemyDropLoot.Publish();
  gameObject().SetActive(false);
}
