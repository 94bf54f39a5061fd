// The built-in shapes as triangle meshes, in the sizes scene code expects: a box of 1 x 1 x 1,
// a sphere of diameter 1, a capsule and a cylinder of diameter 1 and height 2 along y, a plane
// of 1 x 1 facing +y. All are centred on the origin, at every level of detail. CPU data only;
// the mesh pass uploads it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/math/types.h"
#include "host/render/detail/frame.h"

namespace host::detail {

struct ShapeVertex {
  Vec3 position;
  Vec3 normal;
};

struct ShapeMesh {
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint32_t> indices;  ///< counter-clockwise triangles seen from outside
};

/// Levels of detail of the round shapes (0 the finest): each has fewer segments around, so a
/// shape drawn small costs fewer triangles. Boxes and planes have one level.
inline constexpr int kDetailLevels = 4;
/// Segments around the round shapes at each level.
inline constexpr int kSegmentsAt[kDetailLevels] = {16, 12, 8, 6};

/// The coarsest level whose outline strays at most `tolerance` (in the units of `radius`) from
/// the true circle of that radius: a circle of n segments misses it by r (1 - cos(pi / n)).
int DetailFor(float radius, float tolerance);

ShapeMesh BuildShape(ShapeKind kind, int detail = 0);

}  // namespace host::detail
