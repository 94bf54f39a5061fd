// A level's blocks and structures, built into the level template in one place:
//
//   BlockTint            BlockColorChanger with the file's blockColor; made before the blocks,
//                        which take its tint when created
//   one per block        named by its id: a box of the block's size, pose and colour with a
//                        box collider and a kinematic Rigidbody (mass by volume); Block, or
//                        Destroyable wearing the shared tint. Blocks in no structure never fall
//   one per structure    named by its id: Structure naming its blocks and the structures it
//                        counts on
// Colours: the ground and other blocks in no structure in the ground colour, a structure's
// blocks in that structure's colour, destroyable ones in the hue of the file's blockColor.
// The scene owns the template.
#pragma once

#include "content/level_data.h"
#include "host/core/game_object.h"
#include "host/core/scene.h"
#include "host/math/types.h"

namespace content {

/// Builds the tint, the blocks and then the structures, in file order, under root.
void BuildBlocks(host::Scene& scene, host::GameObject& root, const LevelData& data);

/// The colour a block of the level is drawn in.
host::Color BlockColor(const LevelData& data, int blockIndex);

}  // namespace content
