/*
 * Follows colliders entering and leaving the aim volume and keeps one enemy marked at a time. An
 * enter event stores the enemy and calls FindEnemy; exits, the enemy's loot signal and the level
 * end lead to LoseEnemy. Both set a target size and start the frame step, which moves the sprite
 * toward it and then unregisters itself.
 */
#include "game/player/enemy_detector.h"

#include <cmath>

#include "game/enemies/enemy.h"
#include "game/enemies/headshot.h"
#include "game/flow/level.h"
#include "host/physics/collider.h"
#include "update_system/update_system_ext.h"

namespace {

// The enemy a collider belongs to: its body, or its head volume alone.
Enemy* EnemyOf(host::Collider& collider) {
  if (Enemy* enemy = collider.GetComponent<Enemy>()) return enemy;
  if (Headshot* head = collider.GetComponent<Headshot>()) return head->enemy.Get();
  return nullptr;
}

}  // namespace

Enemy* EnemyDetector::marked() const { return _enemy.Get(); }

void EnemyDetector::Awake() { Level::endThisLevel.Subscribe<&EnemyDetector::LoseEnemy>(this); }

void EnemyDetector::OnTriggerEnter(host::Collider& other) {
  Enemy* enemy = EnemyOf(other);
  if (!enemy) return;
  if (_enemy) {
    // Body in gives 1 and head in gives 2; when the body leaves, 1 remains and the mark holds
    // until the head leaves too. Other enemies entering meanwhile are ignored.
    if (enemy == _enemy.Get()) ++_markedInside;
    return;
  }
  // FindEnemy takes the enemy from this field, so it must be set before the call.
  _enemy = enemy;
  _markedInside = 1;
  FindEnemy();
}

void EnemyDetector::OnTriggerExit(host::Collider& other) {
  Enemy* enemy = EnemyOf(other);
  if (!enemy) return;
  // The marked enemy's head leaving while its body is still in (or the other way) keeps it.
  if (enemy == _enemy.Get() && --_markedInside > 0) return;
  // Any enemy leaving clears the mark, even one that was never marked.
  enemy->EnemyDropLoot.Unsubscribe<&EnemyDetector::LoseEnemy>(this);
  LoseEnemy();
}

void EnemyDetector::FindEnemy() {
  if (host::SpriteRenderer* sprite = aimSprite.Get()) sprite->color = kMarkedColor;
  Enemy* enemy = _enemy.Get();
  if (enemy) {
    enemy->EnemyDropLoot.Subscribe<&EnemyDetector::LoseEnemy>(this);
    enemy->EnemyAtAim.Publish(true);
  }
  _targetSize = kMarkedSize;
  UpdateSys::UpdateSystemExt::StartUpdate(this);
}

// Also runs with nothing marked, as at a level end: no enemy is told, but the sprite and count are
// still reset.
void EnemyDetector::LoseEnemy() {
  if (Enemy* enemy = _enemy.Get()) enemy->EnemyAtAim.Publish(false);
  _enemy = nullptr;
  _markedInside = 0;
  if (host::SpriteRenderer* sprite = aimSprite.Get()) {
    sprite->color = kUnmarkedColor;
    sprite->node().SetLocalScale(host::Vec3(kLostSize));
  }
  _targetSize = kUnmarkedSize;
  UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void EnemyDetector::OnSystemUpdate(float) {
  host::SpriteRenderer* sprite = aimSprite.Get();
  if (!sprite) {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    return;
  }
  float s = sprite->node().localScale().x;
  // The band must be at least half a step, or the size could swing around the target without
  // stopping. After a loss the scale goes from 0.5 to 0.4 in four steps of 0.025, then the update
  // stops.
  if (std::fabs(s - _targetSize) > kBand) {
    s = s < _targetSize ? s + kStep : s - kStep;
    sprite->node().SetLocalScale(host::Vec3(s));
  } else {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
  }
}
