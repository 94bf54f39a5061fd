// ArmorBlock: one armor part of the player's character, as the scene describes it: the kind
// of loot that turns it on, the renderers that show it, the effect played when it comes on
// and an optional spring bone that is off while the part is shown. A plain record held by
// Armor; the scene owns the objects it names.
#pragma once

#include <vector>

#include "game/shared/upgrade_type.h"
#include "host/anim/spring_bone.h"
#include "host/core/ref.h"
#include "host/fx/mesh_renderer.h"
#include "host/fx/particle_system.h"

struct ArmorBlock {
  /// Played when the part is turned on.
  host::Ref<host::ParticleSystem> armorEnableVFX;
  /// Kind of loot that turns this part on.
  ::UpgradeType UpgradeType = ::UpgradeType::body;
  /// The renderers that show the part.
  std::vector<host::Ref<host::SkinnedMeshRenderer>> armorParts;
  /// Optional secondary motion under the part.
  host::Ref<host::SpringBone> springBone;
  /// Turned on in this level; kept by code.
  bool isActivated = false;
};
