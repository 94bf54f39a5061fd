/*
 * Takes a pickup from hidden to shown, flying and spent. The owner's death signal shows it, a shot
 * registers the per-frame step, and the step closes in on the player's node. Arrival and body
 * contact are tracked apart, and the step finishes when it has both.
 */
#include "game/pickups/health.h"

#include <glm/geometric.hpp>

#include "game/enemies/enemy.h"
#include "game/flow/level.h"
#include "game/hostages/killer.h"
#include "game/player/body.h"
#include "game/player/controller.h"
#include "game/sound/sounds.h"
#include "game/ui/ui_manager.h"
#include "game/weapons/beam_damager.h"
#include "game/weapons/laser.h"
#include "host/core/time.h"
#include "host/math/motion.h"
#include "host/platform/haptics.h"
#include "update_system/update_system_ext.h"

void Health::Awake() {
  gameObject().SetActive(false);
  host::Node* owner = nullptr;
  if (Enemy* enemy = _enemy.Get()) {
    enemy->EnemyDropLoot.Subscribe<&Health::GoToPosition>(this);
    owner = &enemy->node();
  } else if (Killer* guard = hostageKiller.Get()) {
    guard->IsKilled.Subscribe<&Health::GoToPosition>(this);
    owner = &guard->node();
  } else {
    return;  // no owner: it stays hidden for good
  }
  Controller::sendPlayerTransform.Subscribe<&Health::GetPlayerTransform>(this);
  if (host::Collider* collider = thisCollider.Get()) collider->SetEnabled(false);
  // Read once, here: an owner at height 1 puts the pickup at 3.5, and it does not follow if the
  // owner moves.
  node().SetPosition(owner->position() + host::Vec3(0.0f, kHangHeight, 0.0f));
}

void Health::GetPlayerTransform(host::Node* t) {
  _playerTransform = t;
  // The first node received is kept, and later announcements no longer reach this pickup.
  Controller::sendPlayerTransform.Unsubscribe<&Health::GetPlayerTransform>(this);
}

void Health::GoToPosition() {
  gameObject().SetActive(true);
  if (host::Node* player = _playerTransform.Get()) node().LookAt(player->position(), host::kUp);
}

void Health::OnTriggerEnter(host::Collider& other) {
  if (Body* body = other.GetComponent<Body>()) {
    // The contact is only remembered here; healing waits for the step, so touching the pickup
    // before it is shot does not use it up.
    _body = body;
    _isPicked = true;
  }
  if (other.GetComponent<Laser>() || other.GetComponent<BeamDamager>()) Shoot();
}

void Health::Shoot() {
  _flying = true;
  UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void Health::OnSystemUpdate(float) {
  host::Node* player = _playerTransform.Get();
  if (!player) return;
  const host::Vec3 target = player->position();
  // At exactly 0.5 it counts as arrived. Short of that, speed 8 and a frame of 0.02 s allow a move
  // of 0.16.
  if (glm::distance(target, node().position()) > kReach) {
    node().LookAt(target, host::kUp);
    node().SetPosition(host::MoveTowards(node().position(), target, speed * host::Time::deltaTime()));
    return;
  }
  // Near the player but not yet touched, it stays registered and checks again next frame.
  if (!_isPicked) return;
  // Reaching the player after the level ended, it is gone and heals nothing.
  if (!Level::Ended()) {
    if (UIManager::vibroEnabled) host::Haptics::Medium();
    game::Sounds::PlayFlat(game::SoundId::HealthPickup);
    // Healing is sent as a negative change: -1.5 at the default power.
    if (Body* body = _body.Get()) body->changeHealth.Publish(-healPower);
  }
  gameObject().SetActive(false);
  UpdateSys::UpdateSystemExt::StopUpdate(this);
  _flying = false;
}
