/*
 * Fills a RenderFrame in two stages. One walk over the scene's drawn components copies out the
 * camera, light, joystick and reticles, splits meshes by alpha and only notes lines, trails and
 * playing particle systems. Those wait for the walk to end because they are built around the
 * camera's position and axes, and the camera may come later in creation order. Lines and trails
 * share points_, widths_ and colours_, which EmitStrip turns into triangles; particles write their
 * quads directly.
 */
#include "host/render/detail/gather.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/core/scene.h"
#include "host/core/time.h"
#include "host/fx/camera.h"
#include "host/fx/environment.h"
#include "host/fx/light.h"
#include "host/fx/line_renderer.h"
#include "host/fx/mesh_renderer.h"
#include "host/fx/particle_system.h"
#include "host/fx/trail_renderer.h"
#include "host/input/joystick.h"

namespace host::detail {
namespace {

ShapeKind KindOf(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box: return ShapeKind::Box;
    case MeshShape::Sphere: return ShapeKind::Sphere;
    case MeshShape::Capsule: return ShapeKind::Capsule;
    case MeshShape::Cylinder: return ShapeKind::Cylinder;
    case MeshShape::Plane: return ShapeKind::Plane;
  }
  return ShapeKind::Box;
}

// A small deterministic hash, so a particle's path depends only on its effect and its number.
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
// Keeps the low 24 bits because a float holds every integer of that size exactly; both 0 and 1 can
// come out.
float Unit(std::uint32_t h) { return static_cast<float>(h & 0xffffffU) / static_cast<float>(0xffffffU); }

// RenderFrame::Clear leaves the environment alone, so a field not copied here would keep its value
// from an earlier frame.
void PutEnvironment(RenderFrame& frame) {
  const EnvironmentSettings& s = Environment::settings();
  EnvironmentView& e = frame.environment;
  e.skyTop = s.skyTop;
  e.skyHorizon = s.skyHorizon;
  e.ambientSky = s.ambientSky;
  e.ambientGround = s.ambientGround;
  e.fogStart = s.fogStart;
  e.fogEnd = s.fogEnd;
  e.ground = s.ground;
  e.groundHeight = s.groundHeight;
  e.groundColor = s.groundColor;
}

}  // namespace

// Clear resets neither camera nor light: with no active one in the scene, the frame keeps the
// values it already held.
void Gather::Run(const Scene& scene, const Vec2& screen, RenderFrame& frame) {
  frame.Clear();
  PutEnvironment(frame);
  lines_.clear();
  trails_.clear();
  particles_.clear();
  transparentOrder_.clear();
  transparentScratch_.clear();
  transparentShapeScratch_.clear();

  bool haveCamera = false, haveLight = false, haveStick = false;
  // Only the drawn kinds, in creation order; the kind tag names the class, so no casts.
  for (const Component* c : scene.drawnComponents()) {
    if (!c->isActiveAndEnabled()) continue;  // left the play since the list was pruned
    switch (c->hostKind()) {
      case Component::HostKind::SpriteRenderer:
        if (const auto* sprite = static_cast<const SpriteRenderer*>(c); sprite->style == SpriteStyle::Reticle) {
          frame.reticles.push_back(
              {c->node().position(), SpriteRenderer::kReticlePixels * c->node().localScale().x, sprite->color});
          break;
        }
        [[fallthrough]];  // a quad sprite draws as a mesh
      case Component::HostKind::Renderer: {
        const auto* r = static_cast<const Renderer*>(c);
        const MeshInstance instance{c->node().localToWorldMatrix(), r->color};
        // Alpha picks the path: 0.999 and up is opaque, 0 or less is dropped, and the rest goes to
        // two scratch lists that must grow together, since one index reads both.
        if (r->color.w >= 0.999f) {
          frame.opaque[static_cast<std::size_t>(KindOf(r->shape))].push_back(instance);
        } else if (r->color.w > 0.0f) {
          transparentScratch_.push_back(instance);
          transparentShapeScratch_.push_back(KindOf(r->shape));
        }
        break;
      }
      case Component::HostKind::LineRenderer: lines_.push_back(static_cast<const LineRenderer*>(c)); break;
      case Component::HostKind::TrailRenderer: trails_.push_back(static_cast<const TrailRenderer*>(c)); break;
      case Component::HostKind::ParticleSystem:
        if (const auto* ps = static_cast<const ParticleSystem*>(c); ps->isPlaying()) particles_.push_back(ps);
        break;
      case Component::HostKind::Camera: {
        if (haveCamera) break;
        haveCamera = true;
        const auto* camera = static_cast<const Camera*>(c);
        frame.camera.rotation = c->node().rotation();
        // The shake is turned by the camera's rotation, making it an offset along the camera's own
        // axes, so the rotation has to be stored first.
        frame.camera.position = c->node().position() + frame.camera.rotation * camera->viewShake;
        frame.camera.fieldOfView = camera->fieldOfView;
        frame.camera.nearClip = camera->nearClip;
        frame.camera.farClip = camera->farClip;
        break;
      }
      case Component::HostKind::Light: {
        if (haveLight) break;
        haveLight = true;
        const auto* light = static_cast<const Light*>(c);
        frame.light.direction = c->node().forward();
        frame.light.color = light->color;
        frame.light.intensity = light->intensity;
        frame.light.shadows = light->shadows;
        break;
      }
      case Component::HostKind::Joystick: {
        const auto* stick = static_cast<const Joystick*>(c);
        // The flag is set only past this test, so a hidden joystick does not block a shown one
        // behind it.
        if (haveStick || !stick->isShown()) break;
        haveStick = true;
        frame.joystick = {true, stick->center(), stick->Direction(), stick->radiusPixels()};
        break;
      }
      case Component::HostKind::Other:
      case Component::HostKind::Collider:
      case Component::HostKind::Rigidbody: break;  // never on the drawn list
    }
  }
  (void)screen;

  eye_ = frame.camera.position;
  cameraRight_ = frame.camera.rotation * Vec3(1.0f, 0.0f, 0.0f);
  cameraUp_ = frame.camera.rotation * Vec3(0.0f, 1.0f, 0.0f);

  // Transparent meshes far to near, ties in scene order.
  for (std::size_t i = 0; i < transparentScratch_.size(); ++i)
    transparentOrder_.emplace_back(-glm::distance(Vec3(transparentScratch_[i].model[3]), eye_), i);
  // Distances are negated so an ascending sort puts the farthest first, and the index breaks ties:
  // distances 5, 20 and 5 come out as instances 1, 0, 2.
  std::sort(transparentOrder_.begin(), transparentOrder_.end());
  for (const auto& [distance, i] : transparentOrder_) {
    frame.transparentInstances.push_back(transparentScratch_[i]);
    frame.transparentShapes.push_back(transparentShapeScratch_[i]);
  }

  for (const LineRenderer* line : lines_) AddLine(*line, frame);
  for (const TrailRenderer* trail : trails_) AddTrail(*trail, frame);
  for (const ParticleSystem* ps : particles_) AddParticles(*ps, frame);
}

// Joins n points with n - 1 quads of six vertices, so 3 points add 12 vertices in one batch. Fewer
// than two points add no batch.
void Gather::EmitStrip(RenderFrame& frame) {
  const std::size_t n = points_.size();
  if (n < 2) return;
  StripBatch batch;
  batch.first = static_cast<std::uint32_t>(frame.stripVertices.size());
  // Half-width offset at point i, at right angles to both the strip and the line to the eye. The
  // strip's direction is taken from the previous point to the next, clamped at the ends. With the
  // strip along +x and the eye towards -z, a width of 0.2 gives (0, 0.1, 0).
  auto side = [&](std::size_t i) {
    const Vec3 a = points_[i == 0 ? 0 : i - 1];
    const Vec3 b = points_[i + 1 < n ? i + 1 : n - 1];
    Vec3 along = b - a;
    Vec3 toEye = eye_ - points_[i];
    Vec3 s = glm::cross(along, toEye);
    const float len = glm::length(s);
    // The cross product vanishes when the strip points at the eye or its points coincide; the
    // camera's right axis then avoids a division by nearly zero.
    s = len > 1e-6f ? s / len : cameraRight_;
    return s * (widths_[i] * 0.5f);
  };
  Vec3 prevSide = side(0);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vec3 nextSide = side(i + 1);
    const float u0 = static_cast<float>(i) / static_cast<float>(n - 1);
    const float u1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
    const StripVertex a{points_[i] - prevSide, colours_[i], Vec2(u0, 0.0f)};
    const StripVertex b{points_[i] + prevSide, colours_[i], Vec2(u0, 1.0f)};
    const StripVertex c{points_[i + 1] - nextSide, colours_[i + 1], Vec2(u1, 0.0f)};
    const StripVertex d{points_[i + 1] + nextSide, colours_[i + 1], Vec2(u1, 1.0f)};
    frame.stripVertices.insert(frame.stripVertices.end(), {a, b, c, b, d, c});
    // Carrying the offset over makes neighbouring quads share two corners, so the strip has no
    // gaps at its joints.
    prevSide = nextSide;
  }
  batch.count = static_cast<std::uint32_t>(frame.stripVertices.size()) - batch.first;
  frame.stripBatches.push_back(batch);
}

void Gather::AddLine(const LineRenderer& line, RenderFrame& frame) {
  const std::vector<Vec3>& positions = line.positions();
  if (positions.size() < 2) return;
  points_.clear();
  widths_.clear();
  colours_.clear();
  const Mat4 toWorld = line.useWorldSpace ? Mat4(1.0f) : line.node().localToWorldMatrix();
  const float last = static_cast<float>(positions.size() - 1);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    // The blend runs by index, not by length: the third of five points gets 0.5 however they are
    // spaced.
    const float t = static_cast<float>(i) / last;
    points_.push_back(Vec3(toWorld * Vec4(positions[i], 1.0f)));
    widths_.push_back(line.startWidth + (line.endWidth - line.startWidth) * t);
    colours_.push_back(line.startColor + (line.endColor - line.startColor) * t);
  }
  const std::size_t before = frame.stripBatches.size();
  EmitStrip(frame);
  // EmitStrip leaves the batch non-additive; the count check keeps back() from changing a batch
  // that belongs to something else.
  if (frame.stripBatches.size() > before) frame.stripBatches.back().additive = line.blend == ParticleBlend::Additive;
}

void Gather::AddTrail(const TrailRenderer& trail, RenderFrame& frame) {
  const int count = trail.pointCount();
  if (count < 2 || trail.time <= 0.0f) return;
  points_.clear();
  widths_.clear();
  colours_.clear();
  const double now = Time::time();
  for (int i = 0; i < count; ++i) {
    const TrailRenderer::Point& p = trail.point(i);
    // A point laid at 9.5, with now at 10 and a lifetime of 2, has age 0.25. The subtraction runs
    // in double, so a large clock value does not swallow a small difference.
    const float age = std::clamp(static_cast<float>((now - p.time) / trail.time), 0.0f, 1.0f);
    points_.push_back(p.position);
    widths_.push_back(trail.startWidth + (trail.endWidth - trail.startWidth) * age);
    colours_.push_back(trail.startColor + (trail.endColor - trail.startColor) * age);
  }
  const std::size_t before = frame.stripBatches.size();
  EmitStrip(frame);
  if (frame.stripBatches.size() > before) frame.stripBatches.back().additive = trail.blend == ParticleBlend::Additive;
}

// Keeps no state per particle: each position is worked out afresh from the effect's time and the
// seed.
void Gather::AddParticles(const ParticleSystem& ps, RenderFrame& frame) {
  const float duration = ps.duration > 0.0f ? ps.duration : 1.0f;
  const float t = ps.time();
  const float life = std::clamp(t / duration, 0.0f, 1.0f);
  const Vec3 origin = ps.node().position();
  // The play count makes a replay scatter differently, and the id's index separates systems
  // playing side by side.
  const std::uint32_t seed = Hash(ps.playCount() * 0x9e3779b9U ^ ps.Id().index);
  StripBatch batch;
  batch.first = static_cast<std::uint32_t>(frame.stripVertices.size());
  batch.additive = ps.blend == ParticleBlend::Additive;
  batch.softDisc = true;
  // Particles slow down as they fly (drag), fade out and grow a little over the effect.
  constexpr float kDrag = 2.5f;
  // The integral of exp(-kDrag * t) from 0 to t. At t = 0.4 it is about 0.253 and it approaches
  // 0.4, so a particle with speed 10 stays within 4 units of the origin.
  const float travelled = (1.0f - std::exp(-kDrag * t)) / kDrag;
  // How fast the quickest of them crosses the view: its speed over its distance from the camera.
  const float distance = std::max(glm::length(origin - frame.camera.position), frame.camera.nearClip);
  // Uses startSpeed, the upper limit of the speeds drawn below: speed 10 at time 0 and distance 20
  // gives 0.5.
  frame.fastestParticle = std::max(frame.fastestParticle, ps.startSpeed * std::exp(-kDrag * t) / distance);
  Color color = ps.startColor;
  color.w *= (1.0f - life) * (1.0f - life);
  const float size = ps.startSize * (1.0f + 0.5f * life);
  for (int i = 0; i < ps.emissionCount; ++i) {
    const std::uint32_t h = Hash(seed + static_cast<std::uint32_t>(i) * 0x85ebca6bU);
    // A uniform height z and a uniform angle spread directions evenly over the sphere; z = 0.6
    // leaves a ring radius of 0.8.
    const float z = Unit(h) * 2.0f - 1.0f;
    const float a = Unit(Hash(h)) * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const Vec3 dir(r * std::cos(a), z, r * std::sin(a));
    // Speeds run from 55% to 100% of startSpeed; the xor gives this draw a different hash from the
    // angle's.
    const float speed = ps.startSpeed * (0.55f + 0.45f * Unit(Hash(h ^ 0x5bd1e995U)));
    const Vec3 p = origin + dir * speed * travelled;
    const Vec3 right = cameraRight_ * (size * 0.5f);
    const Vec3 up = cameraUp_ * (size * 0.5f);
    const StripVertex v0{p - right - up, color, Vec2(0.0f, 0.0f)};
    const StripVertex v1{p + right - up, color, Vec2(1.0f, 0.0f)};
    const StripVertex v2{p + right + up, color, Vec2(1.0f, 1.0f)};
    const StripVertex v3{p - right + up, color, Vec2(0.0f, 1.0f)};
    frame.stripVertices.insert(frame.stripVertices.end(), {v0, v1, v2, v0, v2, v3});
  }
  batch.count = static_cast<std::uint32_t>(frame.stripVertices.size()) - batch.first;
  if (batch.count) frame.stripBatches.push_back(batch);
}

}  // namespace host::detail
