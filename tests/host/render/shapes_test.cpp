// The built-in shapes at each level of detail, and the level an outline's size in pixels
// picks: every level is a closed mesh of the same size with fewer triangles than the last,
// and the level chosen strays from the true circle by no more than it is allowed.
#include "host/render/detail/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace host::detail {
namespace {

constexpr float kPi = 3.14159265358979f;

TEST(Shapes, RoundShapesLoseTrianglesLevelByLevelAndKeepTheirSize) {
  for (ShapeKind kind : {ShapeKind::Sphere, ShapeKind::Capsule, ShapeKind::Cylinder}) {
    std::size_t last = 0;
    for (int d = 0; d < kDetailLevels; ++d) {
      const ShapeMesh m = BuildShape(kind, d);
      ASSERT_EQ(m.indices.size() % 3, 0u);
      if (d > 0) {
        EXPECT_LT(m.indices.size(), last) << static_cast<int>(kind) << " level " << d;
      }
      last = m.indices.size();
      float widest = 0.0f, top = -1e9f, bottom = 1e9f;
      for (const ShapeVertex& v : m.vertices) {
        widest = std::max(widest, std::hypot(v.position.x, v.position.z));
        top = std::max(top, v.position.y);
        bottom = std::min(bottom, v.position.y);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      }
      EXPECT_NEAR(widest, 0.5f, 1e-4f);
      const float halfHeight = kind == ShapeKind::Sphere ? 0.5f : 1.0f;
      EXPECT_NEAR(top, halfHeight, 1e-4f);
      EXPECT_NEAR(bottom, -halfHeight, 1e-4f);
      for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
      // Every triangle covers something and faces outward (the shapes are convex, and each
      // triangle's winding is counter-clockwise seen from outside).
      for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 p0 = m.vertices[m.indices[t]].position, p1 = m.vertices[m.indices[t + 1]].position,
                   p2 = m.vertices[m.indices[t + 2]].position;
        const Vec3 n = glm::cross(p1 - p0, p2 - p0);
        ASSERT_GT(glm::length(n), 1e-6f) << static_cast<int>(kind) << " level " << d << " triangle " << t / 3;
        EXPECT_GT(glm::dot(n, (p0 + p1 + p2) / 3.0f), 0.0f) << static_cast<int>(kind) << " level " << d;
      }
    }
  }
  // The finest is the shape as it always was, less the pole bands' triangles of no area.
  EXPECT_EQ(BuildShape(ShapeKind::Sphere, 0).indices.size(), (320u - 2 * 16) * 3);
}

TEST(Shapes, DetailIsTheCoarsestWithinTheTolerance) {
  struct Case {
    float radius;
    int level;
  };
  const Case cases[] = {{200.0f, 0}, {20.0f, 0}, {14.0f, 1}, {6.0f, 2}, {3.5f, 3}, {0.1f, 3}, {0.0f, 3}};
  for (const Case& c : cases) {
    const int level = DetailFor(c.radius, 0.5f);
    EXPECT_EQ(level, c.level) << c.radius;
    if (level == 0) continue;  // the finest is drawn whatever the size
    EXPECT_LE(c.radius * (1.0f - std::cos(kPi / static_cast<float>(kSegmentsAt[level]))), 0.5f + 1e-6f)
        << "level " << level << " at " << c.radius << " strays too far";
  }
}

}  // namespace
}  // namespace host::detail
