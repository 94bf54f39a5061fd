#include "host/render/detail/shapes.h"

#include <cmath>

namespace host::detail {
namespace {

constexpr float kPi = 3.14159265358979f;

void AddQuad(ShapeMesh& m, const Vec3& center, const Vec3& u, const Vec3& v, const Vec3& n) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({center - u - v, n});
  m.vertices.push_back({center + u - v, n});
  m.vertices.push_back({center + u + v, n});
  m.vertices.push_back({center - u + v, n});
  // Wind so the face is counter-clockwise seen from n.
  const bool flip = glm::dot(glm::cross(u, v), n) < 0.0f;
  const std::uint32_t a[6] = {0, 1, 2, 0, 2, 3};
  const std::uint32_t b[6] = {0, 2, 1, 0, 3, 2};
  for (std::uint32_t i : flip ? b : a) m.indices.push_back(base + i);
}

ShapeMesh Box() {
  ShapeMesh m;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    const Vec3 n = axes[a];
    const Vec3 u = axes[(a + 1) % 3] * 0.5f;
    const Vec3 v = axes[(a + 2) % 3] * 0.5f;
    AddQuad(m, n * 0.5f, u, v, n);
    AddQuad(m, -n * 0.5f, u, v, -n);
  }
  return m;
}

// A surface of revolution about y: rings from bottom to top, each ring given by (radius, y)
// and the profile normal (nr, ny).
struct Ring {
  float radius, y, nr, ny;
};

// A ring of no radius (a sphere's or capsule's pole) is one vertex that its neighbour ring
// fans around: no triangles of no area for the vertex stage to carry.
void Revolve(ShapeMesh& m, const std::vector<Ring>& rings, int segments) {
  std::vector<std::uint32_t> first;  // each ring's first vertex
  const auto isPole = [](const Ring& r) { return std::abs(r.radius) < 1e-6f; };
  for (const Ring& r : rings) {
    first.push_back(static_cast<std::uint32_t>(m.vertices.size()));
    if (isPole(r)) {
      m.vertices.push_back({Vec3(0.0f, r.y, 0.0f), Vec3(0.0f, r.ny > 0.0f ? 1.0f : -1.0f, 0.0f)});
      continue;
    }
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(a), sn = std::sin(a);
      m.vertices.push_back({Vec3(r.radius * c, r.y, r.radius * sn), glm::normalize(Vec3(r.nr * c, r.ny, r.nr * sn))});
    }
  }
  for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
    const bool lowPole = isPole(rings[i]), highPole = isPole(rings[i + 1]);
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      const std::uint32_t a = lowPole ? first[i] : first[i] + s, b = lowPole ? a : a + 1;
      const std::uint32_t c = highPole ? first[i + 1] : first[i + 1] + s, d = highPole ? c : c + 1;
      // Counter-clockwise from outside: up the ring, against increasing angle.
      if (!lowPole) m.indices.insert(m.indices.end(), {a, c, b});
      if (!highPole) m.indices.insert(m.indices.end(), {b, c, d});
    }
  }
}

void Disc(ShapeMesh& m, float y, float radius, bool up, int segments) {
  const auto center = static_cast<std::uint32_t>(m.vertices.size());
  const Vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
  m.vertices.push_back({Vec3(0.0f, y, 0.0f), n});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back({Vec3(radius * std::cos(a), y, radius * std::sin(a)), n});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    const std::uint32_t a = center + 1 + s, b = a + 1;
    if (up)
      m.indices.insert(m.indices.end(), {center, b, a});
    else
      m.indices.insert(m.indices.end(), {center, a, b});
  }
}

// Half a sphere's rings, from its pole to its equator or back, offset along y.
void HemisphereRings(std::vector<Ring>& rings, float radius, float yOffset, bool top, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    // Bottom: from -90 (pole) to 0 degrees; top: from 0 to +90.
    const float lat = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
    const float c = std::cos(lat), s = std::sin(lat);
    rings.push_back({radius * c, yOffset + radius * s, c, s});
  }
}

// Latitude steps of a hemisphere at each level: the finest is the shape as first built.
constexpr int kSphereSteps[kDetailLevels] = {5, 4, 3, 2};
constexpr int kCapsuleSteps[kDetailLevels] = {4, 3, 2, 2};

ShapeMesh Sphere(int detail) {
  ShapeMesh m;
  std::vector<Ring> rings;
  HemisphereRings(rings, 0.5f, 0.0f, false, kSphereSteps[detail]);
  rings.pop_back();
  HemisphereRings(rings, 0.5f, 0.0f, true, kSphereSteps[detail]);
  Revolve(m, rings, kSegmentsAt[detail]);
  return m;
}

ShapeMesh Capsule(int detail) {
  ShapeMesh m;
  std::vector<Ring> rings;
  HemisphereRings(rings, 0.5f, -0.5f, false, kCapsuleSteps[detail]);
  HemisphereRings(rings, 0.5f, 0.5f, true, kCapsuleSteps[detail]);
  Revolve(m, rings, kSegmentsAt[detail]);
  return m;
}

ShapeMesh Cylinder(int detail) {
  ShapeMesh m;
  const int segments = kSegmentsAt[detail];
  Revolve(m, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}}, segments);
  Disc(m, 1.0f, 0.5f, true, segments);
  Disc(m, -1.0f, 0.5f, false, segments);
  return m;
}

ShapeMesh Plane() {
  ShapeMesh m;
  AddQuad(m, Vec3(0.0f), Vec3(0.5f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.5f), Vec3(0.0f, 1.0f, 0.0f));
  return m;
}

}  // namespace

int DetailFor(float radius, float tolerance) {
  int level = 0;
  for (int d = 1; d < kDetailLevels; ++d)
    if (radius * (1.0f - std::cos(kPi / static_cast<float>(kSegmentsAt[d]))) <= tolerance) level = d;
  return level;
}

ShapeMesh BuildShape(ShapeKind kind, int detail) {
  detail = detail < 0 ? 0 : detail >= kDetailLevels ? kDetailLevels - 1 : detail;
  switch (kind) {
    case ShapeKind::Box: return Box();
    case ShapeKind::Sphere: return Sphere(detail);
    case ShapeKind::Capsule: return Capsule(detail);
    case ShapeKind::Cylinder: return Cylinder(detail);
    case ShapeKind::Plane: return Plane();
    case ShapeKind::Count: break;
  }
  return {};
}

}  // namespace host::detail
