// Line of fire: whether the player's shots can reach a point of a level from its orbit,
// worked out from the level's data alone (no scene, no physics). The orbit is sampled (every
// 5 degrees of yaw, five pitches across the pitch limits, the start height and both height
// limits); a shot reaches a point when some orbit sample lies within the guns' aim range of
// it and the straight line between them crosses no block that can never fall. Used by the
// level rules; only as good as its samples, so it errs towards "reachable".
#pragma once

#include <vector>

#include "content/level_data.h"
#include "host/math/types.h"

namespace content::detail {

/// A block as the line test sees it: an oriented box.
struct SolidBox {
  host::Vec3 centre{0.0f};
  host::Vec3 half{0.5f};
  host::Quat toLocal{1.0f, 0.0f, 0.0f, 0.0f};  // world -> box frame
};

/// Blocks that nothing in the game can make fall: plain blocks in no structure that can
/// collapse. A structure can collapse when one of its blocks can fall or enough of the
/// structures it counts on can.
std::vector<bool> NeverFalling(const LevelData& level);

/// Points of the orbit the player's guns fire from.
std::vector<host::Vec3> OrbitSamples(const LevelData& level);

/// Points of an enemy's body (its collider's corners and centre) a shot may hit.
std::vector<host::Vec3> EnemySamples(const EnemyData& enemy);

/// Whether the segment from a to b touches the box.
bool SegmentTouches(const host::Vec3& a, const host::Vec3& b, const SolidBox& box);

struct Reach {
  enum class Kind { Reachable, OutOfRange, Enclosed } kind = Kind::Reachable;
  float nearest = 0.0f;  // distance from the orbit to the nearest point of the target
};

/// How the player's shots reach the target points from the orbit samples past the solid boxes.
Reach ReachOf(const std::vector<host::Vec3>& target, const std::vector<host::Vec3>& orbit,
              const std::vector<SolidBox>& solids, float range);

/// The boxes of the blocks flagged in keep.
std::vector<SolidBox> SolidBoxes(const LevelData& level, const std::vector<bool>& keep);

}  // namespace content::detail
