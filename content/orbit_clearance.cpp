/*
 * Turns a level's blocks into world boxes, then sweeps the orbit's pitch range and tests where the
 * camera and the character's feet can go. The block with the largest footprint becomes the ground
 * and gets height and edge tests; the others are tested against the camera's path. Yaw is never
 * sampled, because a full turn at one pitch is a horizontal circle, so each pose reduces to a
 * radius and a height. The level overload returns faults as values, and the set overload files
 * them as errors.
 */
#include "content/orbit_clearance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "content/player_view.h"
#include "host/math/rotation.h"

namespace content {
namespace {

using host::Vec3;

struct Box {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
};

// The box encloses the turned block, so it can be larger than the block itself: a 1 by 1 footprint
// turned 45 degrees gets a box about 1.41 wide. The checks may therefore refuse a camera near a
// corner the block does not fill.
Box WorldBox(const BlockData& b) {
  const host::Quat q = host::EulerToQuat(b.rotation);
  // The box starts inside out, so the first corner replaces both ends.
  Box box{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the sign on x, y and z, which visits all eight corners. Half
    // units fit because size holds full edge lengths.
    const Vec3 corner(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    const Vec3 p = b.position + q * (corner * b.size);
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
  }
  return box;
}

// A pose of the orbit with yaw 0, relative to the centre's ground point: the orbit is round,
// so every yaw puts the same point on a circle of the same radius at the same height.
struct Ring {
  float radius = 0.0f;
  float height = 0.0f;  // above the centre node
};

// The offset is added before the pitch turns the point, so the camera swings with the orbit arm.
// At pitch 0 and distance 5, an offset of (0, 3.6, -4.2) gives radius 9.2 and height 3.6, while a
// zero offset gives radius 5 and height 0.
Ring RingOf(float pitch, float distance, const Vec3& offset) {
  const Vec3 p = host::EulerToQuat(Vec3(pitch, 0.0f, 0.0f)) * (Vec3(0.0f, 0.0f, -distance) + offset);
  return {std::hypot(p.x, p.z), p.y};
}

// Whether a horizontal circle around (cx, cz) passes over the rectangle of box.
bool CircleMeetsRect(float cx, float cz, float radius, const Box& box) {
  // The circle meets the rectangle when its radius lies between the nearest and farthest distances
  // from the centre. For x 3 to 5 and z -1 to 1 around the origin these are 3 and about 5.1, so
  // radius 4 meets it and 6 passes outside. A centre within the rectangle gives a nearest distance
  // of 0.
  const float nearX = std::max({box.min.x - cx, 0.0f, cx - box.max.x});
  const float nearZ = std::max({box.min.z - cz, 0.0f, cz - box.max.z});
  const float farX = std::max(std::fabs(box.min.x - cx), std::fabs(box.max.x - cx));
  const float farZ = std::max(std::fabs(box.min.z - cz), std::fabs(box.max.z - cz));
  return std::hypot(nearX, nearZ) <= radius && radius <= std::hypot(farX, farZ);
}

std::string Num(float v) {
  char text[32];
  // Tiny values print as 0, which keeps "-0" and exponents such as 1e-05 out of the messages.
  std::snprintf(text, sizeof text, "%.3g", std::fabs(v) < 0.0005f ? 0.0f : v);
  return text;
}

std::string Pose(float pitch, float height) { return "at pitch " + Num(pitch) + " and centre height " + Num(height); }

}  // namespace

std::vector<OrbitFault> CheckOrbitClearance(const LevelData& level) {
  std::vector<OrbitFault> faults;
  // The ground search below needs at least one box, so a level without blocks reports no faults.
  if (level.blocks.empty()) return faults;

  std::vector<Box> boxes;
  boxes.reserve(level.blocks.size());
  for (const BlockData& b : level.blocks) boxes.push_back(WorldBox(b));
  std::size_t ground = 0;
  auto footprint = [](const Box& b) { return (b.max.x - b.min.x) * (b.max.z - b.min.z); };
  // The strict comparison keeps the earlier block when footprints are equal.
  for (std::size_t i = 1; i < boxes.size(); ++i)
    if (footprint(boxes[i]) > footprint(boxes[ground])) ground = i;
  const Box& floor = boxes[ground];
  const std::string groundName = "\"" + level.blocks[ground].id + "\"";

  // The centre starts where the file puts it and moves only within the height limits.
  const float lowest = std::min(level.heightLimit.x, level.center.y);
  const float highest = std::max(level.heightLimit.y, level.center.y);
  const float pitchLow = level.rotationLimit.x;
  const float pitchHigh = level.rotationLimit.y;
  const float distance = level.distanceFromCenter;
  // Steps are at most a quarter degree: limits -10 and 20 give 120 steps and 121 poses, both
  // limits included. The minimum of one keeps pitchAt from dividing by zero when the limits are
  // equal.
  const int steps = std::max(1, static_cast<int>(std::ceil((pitchHigh - pitchLow) / 0.25f)));
  auto pitchAt = [&](int i) { return pitchLow + (pitchHigh - pitchLow) * static_cast<float>(i) / steps; };

  // The camera above the ground's top, at the lowest it can go.
  float worstCamera = std::numeric_limits<float>::max();
  float worstCameraPitch = pitchLow;
  float worstFeet = std::numeric_limits<float>::max();
  float worstFeetPitch = pitchLow;
  float widest = 0.0f;
  for (int i = 0; i <= steps; ++i) {
    const float pitch = pitchAt(i);
    const Ring camera = RingOf(pitch, distance, PlayerView::kCameraOffset);
    // A zero offset is the orbiting node itself, where the character stands.
    const Ring feet = RingOf(pitch, distance, Vec3(0.0f));
    // Centre height simply adds to the ring's height, so testing the lowest centre at each pitch
    // is enough to find the worst case.
    if (lowest + camera.height < worstCamera) worstCamera = lowest + camera.height, worstCameraPitch = pitch;
    if (lowest + feet.height < worstFeet) worstFeet = lowest + feet.height, worstFeetPitch = pitch;
    widest = std::max(widest, feet.radius);
  }
  if (worstCamera < floor.max.y + kCameraClearance)
    faults.push_back({"/rotationLimit", "lets the camera down to height " + Num(worstCamera) + " " +
                                            Pose(worstCameraPitch, lowest) + ", below the top of the ground " +
                                            groundName + " at " + Num(floor.max.y) + " (it must stay " +
                                            Num(kCameraClearance) + " above): raise the lower pitch or height limit"});
  if (worstFeet < floor.max.y - kFeetTolerance)
    faults.push_back({"/heightLimit", "lets the player sink to height " + Num(worstFeet) + " " +
                                          Pose(worstFeetPitch, lowest) + ", into the ground " + groundName +
                                          " whose top is at " + Num(floor.max.y) +
                                          ": raise the lower height or pitch limit"});
  // This is the radius of the largest circle around the centre that stays on the ground's box. It
  // goes negative when the centre is outside the box, which always raises the fault. With room 10,
  // an orbit of 9.7 fails because the 0.35 capsule radius brings it to 10.05.
  const float room = std::min({level.center.x - floor.min.x, floor.max.x - level.center.x, level.center.z - floor.min.z,
                               floor.max.z - level.center.z});
  if (widest + PlayerView::kCharacterRadius > room)
    faults.push_back({"/distanceFromCenter", "puts the player " + Num(widest) + " from the centre, off the ground " +
                                                 groundName + ", which reaches only " + Num(room) +
                                                 " from the centre all round: widen the ground or shorten the orbit"});

  // The camera out of every other block, wherever its ring passes.
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    if (b == ground) continue;
    Box grown = boxes[b];
    // Growing the box by the clearance lets the camera be tested as a point; a block top at 2
    // counts as 2.5.
    grown.min -= Vec3(kCameraClearance);
    grown.max += Vec3(kCameraClearance);
    for (int i = 0; i <= steps; ++i) {
      const float pitch = pitchAt(i);
      const Ring camera = RingOf(pitch, distance, PlayerView::kCameraOffset);
      const float bottom = lowest + camera.height;
      const float top = highest + camera.height;
      // At a fixed pitch, moving the centre slides the camera's circle straight up and down
      // without changing its radius, so height and footprint can be tested separately. Touching
      // the grown box counts as a hit.
      if (top < grown.min.y || bottom > grown.max.y) continue;
      if (!CircleMeetsRect(level.center.x, level.center.z, camera.radius, grown)) continue;
      // The reported centre height brings the camera to the grown box's underside, held within
      // reach: underside 5 and ring height 4 give 1, or the lowest centre if that is higher.
      const float height = std::clamp(grown.min.y - camera.height, lowest, highest);
      faults.push_back({"/distanceFromCenter", "lets the camera into block \"" + level.blocks[b].id + "\" " +
                                                   Pose(pitch, height) + " (it must keep " + Num(kCameraClearance) +
                                                   " clear of every block)"});
      // One fault per block is enough, reported at the first sampled pitch that hits.
      break;
    }
  }
  return faults;
}

// Faults are appended, so errors already in the set stay.
void CheckOrbitClearance(LevelSet& set) {
  for (const LevelData& level : set.levels)
    for (OrbitFault& fault : CheckOrbitClearance(level))
      set.errors.push_back({level.file, std::move(fault.pointer), std::move(fault.message)});
}

}  // namespace content
