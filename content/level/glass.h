// A level's glass panes, built into the level template in one place:
//
//   GlassPane        a clear box of the pane's size and pose; its box collider is deeper than
//                    the pane looks (so a fast shot cannot step over it between two physics
//                    steps); Glass
//   GlassShards-<n>  beside the panes, an unscaled node of the pane's pose holding its shards
//                    (inactive dynamic boxes on the debris layer, a grid of the file's columns
//                    and rows), which Glass throws when the pane breaks
// Every pane is made before the first shard node, so the objects keep the order the levels
// have always had. The scene owns the template.
#pragma once

#include "content/level_data.h"
#include "host/core/game_object.h"
#include "host/core/scene.h"

namespace content {

/// Builds the panes and then their shards, in file order, under root.
void BuildGlass(host::Scene& scene, host::GameObject& root, const LevelData& data);

}  // namespace content
