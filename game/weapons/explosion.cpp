/*
 * Each enable counts as one blast, so a reused object is counted again; damage is dealt
 * separately, on trigger entry.
 */
#include "game/weapons/explosion.h"

#include "game/enemies/enemy.h"
#include "game/player/body.h"
#include "game/ui/ui_manager.h"
#include "host/core/game_object.h"
#include "host/platform/haptics.h"

void Explosion::OnEnable() {
  ++blasts_;
  lastBlast_ = node().position();
}

void Explosion::OnTriggerEnter(host::Collider& other) {
  host::GameObject& object = other.gameObject();
  if (Body* body = object.GetComponent<Body>()) {
    // The vibration setting gates only the haptics; the damage is published either way.
    if (UIManager::vibroEnabled) host::Haptics::MediumLong();
    body->changeHealth.Publish(damage);
  }
  if (Enemy* enemy = object.GetComponent<Enemy>(); enemy && !enemy->isBoss) enemy->LoseHealth(damage, false);
}
