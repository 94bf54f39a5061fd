// Loot: an armor-part item. One carried by an enemy waits hidden where the enemy stood and,
// when the enemy dies, shows, flies to the player at twice its speed (doubling again at each
// further contact) and on arrival gives one armor part of its kind. One lying free waits for
// the player's body to touch it. An item the level hides at its loot limit stays out of play:
// it neither flies nor gives a part nor counts as picked up, so the limit keeps holding; and a
// contact with the player's body in flight speeds the item up without announcing it again.
// Part of the level's template; the level owns it.
#pragma once

#include <vector>

#include "game/flow/signal.h"
#include "game/pickups/loot_armor_part.h"
#include "game/shared/upgrade_type.h"
#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/ref.h"
#include "update_system/updatable.h"

class Enemy;

class Loot : public host::Component, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(Loot)

  /// A loot item was released and flies to the player (its own scene object).
  static constinit inline Signal<host::GameObject*> dropLoot{"Loot::dropLoot"};
  /// A loot item reached the player.
  static constinit inline Signal<> pickUpLoot{"Loot::pickUpLoot"};
  /// The part the picked-up item dresses, right after pickUpLoot.
  static constinit inline Signal<UpgradeType> addArmorPart{"Loot::addArmorPart"};

  // Scene values and state, in declaration order.
  std::vector<host::Ref<LootArmorPart>> armorParts;
  UpgradeType upgradeType = UpgradeType::body;
  host::Ref<Enemy> _enemy;
  float speed = 7.0f;

 private:
  host::Ref<host::Node> _playerTransform;
  bool _flying = false;

 public:
  /// Picked up within this distance of the player's node.
  static constexpr float kPickUpDistance = 0.5f;

  void GoToPlayer();
  bool flying() const { return _flying; }
  void OnSystemUpdate(float deltaTime) override;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter(host::Collider& other) override;

 private:
  void GetPlayerTransform(host::Node* t);
};
