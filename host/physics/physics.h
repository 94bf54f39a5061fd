// Physics: ray casts against the current scene's world, layer masks, and which layers meet.
// A mask has bit n set for layer n (0..31). Ray casts skip trigger volumes (RaycastVolumes
// meets them too) and see the world as the last fixed step left it, plus the colliders
// switched on since then, at their nodes' current poses. Two colliders whose layers are told to ignore each other
// neither push nor report contacts or trigger overlaps; a body meets the world by its own object's layer, its
// colliders' events by their own. Set the table up before colliders join the world: pairs already touching are not
// re-examined.
#pragma once

#include <cstdint>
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
  static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                           int layerMask = kAllLayers);
  /// The same, trigger volumes included: what a ray passes through as well as what stops it.
  static std::optional<RaycastHit> RaycastVolumes(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                  int layerMask);

  /// Makes layers a and b ignore each other (or meet again). Every pair meets until told.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b) { return (ignored_[a & 31] >> (b & 31)) & 1u; }
  static bool LayersMeet(int a, int b) { return !GetIgnoreLayerCollision(a, b); }

 private:
  static inline std::uint32_t ignored_[32] = {};  // bit b of row a: layers a and b ignore each other
};

}  // namespace host
