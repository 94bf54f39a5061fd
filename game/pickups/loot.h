// Loot: an armor-part item an enemy drops. For now only its game-wide channels are declared
// here, so the level can limit how much loot is out; the rest comes with the pickups feature.
#pragma once

#include "game/flow/signal.h"
#include "game/shared/upgrade_type.h"
#include "host/core/component.h"

class Loot : public host::Component {
 public:
  HOST_COMPONENT(Loot)

  /// A loot item was released and flies to the player (its own scene object).
  static constinit inline Signal<host::GameObject*> dropLoot{"Loot::dropLoot"};
  /// A loot item reached the player.
  static constinit inline Signal<> pickUpLoot{"Loot::pickUpLoot"};
  /// The part the picked-up item dresses, right after pickUpLoot.
  static constinit inline Signal<UpgradeType> addArmorPart{"Loot::addArmorPart"};
};
