// The built-in shapes as triangle meshes, in the sizes scene code expects: a box of 1 x 1 x 1,
// a sphere of diameter 1, a capsule and a cylinder of diameter 1 and height 2 along y, a plane
// of 1 x 1 facing +y. All are centred on the origin. CPU data only; the mesh pass uploads it.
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

ShapeMesh BuildShape(ShapeKind kind);

}  // namespace host::detail
