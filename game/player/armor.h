// Armor: what the player's character wears. The base armor is always on while alive; each
// armor-part loot that reaches the player turns on the next free part of its kind, in list
// order, and announces it (upgraded: the guns get stronger, the shooting faster). At death
// the armor disappears and the loose pieces fly off; a revive shows the parts gained before
// death again; a level load takes every gained part away and gathers the loose pieces. The
// one instance sits on the character in the main scene; it subscribes when created and never
// unsubscribes. The scene owns everything it names.
#pragma once

#include <vector>

#include "game/flow/signal.h"
#include "game/player/armor_block.h"
#include "game/player/body.h"
#include "game/shared/upgrade_type.h"
#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/fx/mesh_renderer.h"
#include "host/physics/rigidbody.h"

class Armor : public host::Component {
 public:
  HOST_COMPONENT(Armor)

  /// A part was turned on.
  Signal<> upgraded;

  // Scene values, in declaration order.
  /// Source of the death event.
  host::Ref<Body> playerBody;
  /// The base armor; its scene object is shown and hidden.
  host::Ref<host::SkinnedMeshRenderer> baseArmor;
  /// Loose pieces that fly off at death.
  std::vector<host::Ref<host::Rigidbody>> armorToDrop;
  /// Every part, in the order they are searched.
  std::vector<ArmorBlock> _armorBlocks;

 private:
  int _enabledPartsCount = 0;

 public:
  void EnableNextPartOfArmor(UpgradeType upgradeType);
  void ResetArmor();
  void ReturnArmor();
  void DisableAllArmor();

  /// Parts turned on since the last level load.
  int enabledPartsCount() const { return _enabledPartsCount; }

  void Awake() override;

 private:
  static void ShowBlock(ArmorBlock& block, bool shown);
};
