// Level templates: a checked level file made into the object template the scene controller
// instantiates. The root is named after the file ("01-outpost") and carries a `Level` with
// the file's values; its children, in this order, each thing built whole by its own file:
//   "LevelCenter"        the centre node the player orbits
//   "BlockTint", blocks, structures                content/level/blocks.h
//   one per enemy                                  content/level/enemy.h
//   hostages and guards, then their jump points    content/level/hostages.h
//   loot items, then health pickups                content/level/pickups.h
//   glass panes, then their shards                 content/level/glass.h
//   "Backdrop"           six unseen walls 30 from the centre, so the aim always meets something
//   "KillZone"           BlockDestroyer on a trigger box, when the file has one
// The scene owns the template.
#pragma once

#include "content/level_data.h"
#include "host/core/game_object.h"
#include "host/core/scene.h"

namespace content {

/// Name of the centre node in every level, as the trace shows it.
inline constexpr const char* kLevelCenterName = "LevelCenter";

host::GameObject& BuildLevelTemplate(host::Scene& scene, const LevelData& data);

}  // namespace content
