// Level templates: a checked level file made into the object template the scene controller
// instantiates. The root is named after the file ("01-outpost") and carries a `Level` with
// the file's values; its children, in this order:
//   "LevelCenter"        the centre node the player orbits
//   "BlockTint"          the destroyable blocks' shared tint
//   one per block        named by its id: a box of the block's size, pose and colour with a
//                        box collider (the ground and other blocks in no structure in the
//                        ground colour, a structure's blocks in that structure's colour,
//                        destroyable ones in the hue of the file's blockColor)
//   one per structure    named by its id
//   one per enemy        named by its id, a small armed person at its place and yaw, with its
//                        body and gun (content/combatants.h)
//   one per hostage      named by its id, and its guard, named by the guard's id
//   one per loot item    "Loot-<type>": lying free where the file puts it, or carried (and
//                        hidden) at its enemy's place until that enemy drops it; a Loot with
//                        one model per armor kind (content/combatants.h)
//   one per pickup       "HealthPickup", hidden above its owner's place until released
//   one per glass pane   "GlassPane", a clear box with a box collider
//   and, each after what it belongs to, a hostage's "JumpPoint-<id>" and a pane's
//   "GlassShards-<n>"; last "Backdrop" and "KillZone".
// The scene owns the template. What makes each thing play: content/combatants.h (enemies and
// loot) and content/world_play.h (blocks, structures, hostages and guards, pickups, glass).
#pragma once

#include "content/level_data.h"
#include "host/core/game_object.h"
#include "host/core/scene.h"

namespace content {

/// Name of the centre node in every level, as the trace shows it.
inline constexpr const char* kLevelCenterName = "LevelCenter";

/// How high a released health pickup hangs above its owner's feet (Health::kHangHeight, where
/// its creation puts it).
inline constexpr float kPickupHeight = 2.5f;

host::GameObject& BuildLevelTemplate(host::Scene& scene, const LevelData& data);

/// The colour a block of the level is drawn in.
host::Color BlockColor(const LevelData& data, int blockIndex);

}  // namespace content
