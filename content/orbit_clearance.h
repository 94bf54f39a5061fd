// Orbit clearance: where a level's orbit (radius, pitch limits, height limits of the centre)
// can take the camera and the character, checked against the level's blocks as they stand at
// the start. The camera must stay above the ground's top and out of every block; the
// character must stand over the ground, never sunk into it. The ground is the block with the
// widest footprint. A level that breaks them still plays; `--check-levels` refuses it, so the
// shipped levels and every designer's run catch it. Nothing here touches the scene.
#pragma once

#include <string>
#include <vector>

#include "content/level_data.h"
#include "content/level_file.h"

namespace content {

/// Clear space kept between the camera and any block face (the near plane is 0.1).
inline constexpr float kCameraClearance = 0.5f;
/// How far the character's feet may dip into the ground's top before it reads as sunk.
inline constexpr float kFeetTolerance = 0.05f;

struct OrbitFault {
  std::string pointer;  // JSON pointer of the field to change
  std::string message;
};

/// Every way the orbit of `level` breaks the rules above, with the worst place it reaches.
std::vector<OrbitFault> CheckOrbitClearance(const LevelData& level);

/// The same for every level of `set`, each fault appended to its errors under the level's file.
void CheckOrbitClearance(LevelSet& set);

}  // namespace content
