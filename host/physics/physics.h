// Physics: ray casts against the current scene's world, and layer masks. A mask has bit n set
// for layer n (0..31). Ray casts skip trigger volumes and see the world as the last fixed step
// left it, plus the colliders switched on since then, at their nodes' current poses.
#pragma once

#include <limits>
#include <optional>

#include "host/math/types.h"

namespace host {

class Collider;

/// What a ray met first. The collider pointer is good for the current frame only.
struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  ///< unit length, facing the ray
  float distance = 0.0f;
  Collider* collider = nullptr;
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr int kAllLayers = -1;

  /// The mask of one layer.
  static constexpr int LayerBit(int layer) { return static_cast<int>(1u << (layer & 31)); }
  /// Every layer except those in mask.
  static constexpr int AllLayersExcept(int mask) { return ~mask; }

  /// The first solid collider on a layer in layerMask along the ray, within maxDistance
  /// (kInfinity allowed). A zero direction or a scene without a physics world hits nothing.
  static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance = kInfinity, int layerMask = kAllLayers);
};

}  // namespace host
