#include "game/pickups/loot.h"

#include <glm/geometric.hpp>

#include "game/enemies/enemy.h"
#include "game/flow/level.h"
#include "game/player/body.h"
#include "game/player/controller.h"
#include "game/sound/sounds.h"
#include "game/ui/ui_manager.h"
#include "host/core/game_object.h"
#include "host/physics/collider.h"
#include "host/core/time.h"
#include "host/math/motion.h"
#include "host/platform/haptics.h"
#include "update_system/update_system_ext.h"

using UpdateSys::UpdateSystemExt;

void Loot::Awake() {
  Controller::sendPlayerTransform.Subscribe<&Loot::GetPlayerTransform>(this);
  for (const host::Ref<LootArmorPart>& part : armorParts)
    if (LootArmorPart* p = part.Get(); p && p->UpgradeType == upgradeType) p->gameObject().SetActive(true);
  Enemy* enemy = _enemy.Get();
  if (!enemy) return;
  enemy->EnemyDropLoot.Subscribe<&Loot::GoToPlayer>(this);
  node().SetPosition(enemy->node().position());
  gameObject().SetActive(false);
}

void Loot::GetPlayerTransform(host::Node* t) {
  _playerTransform = t;
  Controller::sendPlayerTransform.Unsubscribe<&Loot::GetPlayerTransform>(this);
}

void Loot::OnDisable() { UpdateSystemExt::StopUpdate(this); }
void Loot::OnDestroy() { UpdateSystemExt::StopUpdate(this); }

void Loot::OnTriggerEnter(host::Collider& other) {
  if (other.gameObject().GetComponent<Body>()) GoToPlayer();
}

void Loot::GoToPlayer() {
  // A contact on the way speeds the item up; it was counted out when it set off, and a second
  // count would never be taken back, so the level's limit would creep shut.
  if (_flying) {
    speed *= 2.0f;
    return;
  }
  node().LookAt(host::Vec3(0.0f), host::kUp);
  gameObject().SetActive(true);
  dropLoot.Publish(&gameObject());
  // Hidden by the level at its loot limit: the item stays out of play, uncounted.
  if (!gameObject().activeSelf()) return;
  speed *= 2.0f;
  _flying = true;
  game::Sounds::Play(game::SoundId::LootFly, node().position(), 1.0f, game::Sounds::Variation());
  UpdateSystemExt::StartUpdate(this);
}

void Loot::OnSystemUpdate(float) {
  host::Node* player = _playerTransform.Get();
  if (!player) return;
  const host::Vec3 target = player->position();
  if (glm::distance(node().position(), target) <= kPickUpDistance) {
    // It arrives after the level ended, won or lost: it is gone, and nothing is gained.
    const bool gained = !Level::Ended();
    if (gained && UIManager::vibroEnabled) host::Haptics::Medium();
    if (gained) game::Sounds::PlayFlat(game::SoundId::LootPickup);
    pickUpLoot.Publish();
    if (gained) addArmorPart.Publish(upgradeType);
    _flying = false;
    gameObject().SetActive(false);
    UpdateSystemExt::StopUpdate(this);
    return;
  }
  node().SetPosition(host::MoveTowards(node().position(), target, speed * host::Time::deltaTime()));
}
