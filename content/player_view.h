// PlayerView: where the player rig puts the camera and the character relative to the orbiting
// node, shared by the rig builder (content/player_rig.cpp) and the level checks that keep the
// camera out of the ground and the blocks (content/orbit_clearance.h). Plain constants.
#pragma once

#include "host/math/types.h"

namespace content {

struct PlayerView {
  /// The camera, in the orbiting node's frame: high and back, so the character stands in the
  /// lower part of the screen with the aim and the towers clear above it.
  static constexpr host::Vec3 kCameraOffset{0.0f, 3.6f, -4.2f};
  /// Downward tilt of the camera (degrees) in the orbiting node's frame.
  static constexpr float kCameraPitch = 14.0f;
  /// The character's capsule: its radius, for how far from a floor's edge it may stand.
  static constexpr float kCharacterRadius = 0.35f;
};

}  // namespace content
