/*
 * Decides from level data alone whether shots from the orbit can reach a target. NeverFalling
 * finds the blocks that stay put, and SolidBoxes turns those flags into oriented boxes.
 * OrbitSamples and EnemySamples supply the two ends of each line, and ReachOf tries the lines
 * against the boxes with SegmentTouches. The functions share no state; block and structure indices
 * in the level must be valid, since they index vectors unchecked.
 */
#include "content/detail/line_of_fire.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "host/math/rotation.h"

namespace content::detail {

std::vector<bool> NeverFalling(const LevelData& level) {
  std::vector<bool> canFall(level.blocks.size(), false);
  for (std::size_t i = 0; i < level.blocks.size(); ++i) canFall[i] = level.blocks[i].destroyable;
  std::vector<bool> canCollapse(level.structures.size(), false);
  // A fixed point: each round marks at least one more structure or stops.
  for (bool changed = true; changed;) {
    changed = false;
    // Marks are only ever added, so the order of structures changes the number of rounds but not
    // the result. If structure 0 counts on structure 1, which holds a destroyable block, round one
    // marks 1, round two marks 0 and round three changes nothing and ends the loop.
    for (std::size_t s = 0; s < level.structures.size(); ++s) {
      if (canCollapse[s]) continue;
      const StructureData& data = level.structures[s];
      bool collapses = std::any_of(data.blocks.begin(), data.blocks.end(),
                                   [&](int b) { return canFall[static_cast<std::size_t>(b)]; });
      // The emptiness test matters: without it, a structure that counts on no others and has
      // structuresToFall of 0 would pass 0 >= 0 and be marked as collapsing.
      if (!collapses && !data.structures.empty()) {
        const auto falling = std::count_if(data.structures.begin(), data.structures.end(),
                                           [&](int t) { return canCollapse[static_cast<std::size_t>(t)]; });
        collapses = falling >= data.structuresToFall;
      }
      if (!collapses) continue;
      canCollapse[s] = true;
      changed = true;
      // A collapse brings down the plain blocks too, which may in turn set off another structure
      // that shares one of them.
      for (int b : data.blocks) canFall[static_cast<std::size_t>(b)] = true;
    }
  }
  std::vector<bool> never(canFall.size());
  for (std::size_t i = 0; i < canFall.size(); ++i) never[i] = !canFall[i];
  return never;
}

std::vector<host::Vec3> OrbitSamples(const LevelData& level) {
  std::vector<float> heights{level.center.y, level.heightLimit.x, level.heightLimit.y};
  // Sorting comes first because std::unique drops only neighbouring duplicates; a start height
  // equal to a limit would otherwise be sampled twice.
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  constexpr int kPitches = 5;
  constexpr int kYawStep = 5;
  // The view directions are the same at every height: found once.
  std::vector<host::Vec3> forwards;
  forwards.reserve(kPitches * (360 / kYawStep));
  for (int p = 0; p < kPitches; ++p) {
    // Dividing by kPitches - 1 includes both limits: -10 to 30 gives -10, 0, 10, 20 and 30. With
    // 72 yaws that makes 360 directions per height.
    const float pitch = level.rotationLimit.x + (level.rotationLimit.y - level.rotationLimit.x) * p / (kPitches - 1);
    for (int yaw = 0; yaw < 360; yaw += kYawStep)
      forwards.push_back(host::EulerToQuat({pitch, static_cast<float>(yaw), 0.0f}) * host::kForward);
  }
  std::vector<host::Vec3> samples;
  samples.reserve(heights.size() * forwards.size());
  for (float h : heights)
    for (const host::Vec3& forward : forwards)
      samples.push_back(host::Vec3(level.center.x, h, level.center.z) - forward * level.distanceFromCenter);
  return samples;
}

std::vector<host::Vec3> EnemySamples(const EnemyData& enemy) {
  // The enemy's collider: 0.7 x 1.4 x 0.7, standing on its position, turned by its yaw.
  const host::Quat turn = host::EulerToQuat({0.0f, enemy.yaw, 0.0f});
  // The centre goes in first because ReachOf measures its solids from target.front(). The corners
  // lie slightly inside the collider, so a floor block level with the feet does not count as
  // touching a line that ends there.
  std::vector<host::Vec3> samples{enemy.position + host::Vec3(0.0f, 0.7f, 0.0f)};
  for (float x : {-0.34f, 0.34f})
    for (float y : {0.02f, 1.38f})
      for (float z : {-0.34f, 0.34f}) samples.push_back(enemy.position + turn * host::Vec3(x, y, z));
  return samples;
}

// Moves the segment into the box's frame and clips it against three pairs of planes, keeping the
// part from enter to leave as fractions of its length. With half 0.5, a run from x = -2 to 2 is
// inside that slab from 0.375 to 0.625. Merely grazing a face counts as touching.
bool SegmentTouches(const host::Vec3& a, const host::Vec3& b, const SolidBox& box) {
  const host::Vec3 from = box.toLocal * (a - box.centre);
  const host::Vec3 delta = box.toLocal * (b - box.centre) - from;
  float enter = 0.0f;
  float leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float lo = -box.half[axis] - from[axis];
    const float hi = box.half[axis] - from[axis];
    if (std::fabs(delta[axis]) < 1e-9f) {
      if (lo > 0.0f || hi < 0.0f) return false;  // parallel and outside this slab
      continue;
    }
    float t0 = lo / delta[axis];
    float t1 = hi / delta[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// Stops at the first clear line, so for Reachable, nearest covers only the pairs tried so far; it
// is the true minimum for the other two results. An empty target returns the default Reachable
// with an infinite distance.
Reach ReachOf(const std::vector<host::Vec3>& target, const std::vector<host::Vec3>& orbit,
              const std::vector<SolidBox>& solids, float range) {
  Reach reach;
  reach.nearest = std::numeric_limits<float>::infinity();
  if (target.empty()) return reach;
  // Nearest solids first: what encloses a target stops each line at its first test.
  std::vector<std::size_t> order(solids.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::vector<float> away(solids.size());
  for (std::size_t i = 0; i < solids.size(); ++i) away[i] = glm::distance(solids[i].centre, target.front());
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return away[x] < away[y]; });

  bool inRange = false;
  for (const host::Vec3& from : orbit)
    for (const host::Vec3& to : target) {
      const float d = glm::distance(from, to);
      reach.nearest = std::min(reach.nearest, d);
      if (d > range) continue;
      inRange = true;
      const bool blocked =
          std::any_of(order.begin(), order.end(), [&](std::size_t i) { return SegmentTouches(from, to, solids[i]); });
      if (!blocked) {
        reach.kind = Reach::Kind::Reachable;
        return reach;
      }
    }
  // Enclosed means at least one pair was within range and each such pair was blocked.
  reach.kind = inRange ? Reach::Kind::Enclosed : Reach::Kind::OutOfRange;
  return reach;
}

// keep needs an entry for each block of the level. The conjugate inverts the block's unit
// rotation, giving the world-to-box turn SegmentTouches applies.
std::vector<SolidBox> SolidBoxes(const LevelData& level, const std::vector<bool>& keep) {
  std::vector<SolidBox> boxes;
  for (std::size_t i = 0; i < level.blocks.size(); ++i) {
    if (!keep[i]) continue;
    const BlockData& b = level.blocks[i];
    boxes.push_back({b.position, b.size * 0.5f, glm::conjugate(host::EulerToQuat(b.rotation))});
  }
  return boxes;
}

}  // namespace content::detail
