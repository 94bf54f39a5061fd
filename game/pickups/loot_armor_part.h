// LootArmorPart: marks one armor-piece model inside a loot item with the kind it shows.
#pragma once

#include "game/shared/upgrade_type.h"
#include "host/core/component.h"

class LootArmorPart : public host::Component {
 public:
  HOST_COMPONENT(LootArmorPart)

  ::UpgradeType UpgradeType = ::UpgradeType::head;
};
