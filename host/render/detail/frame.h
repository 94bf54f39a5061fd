// RenderFrame: what one frame draws, gathered from the scene before any GL call, so the
// passes read plain arrays. Its vectors are cleared, never freed, between frames: once warm
// a frame allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/math/types.h"

namespace host::detail {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Count };
inline constexpr int kShapeCount = static_cast<int>(ShapeKind::Count);

struct MeshInstance {
  Mat4 model;
  Color color;
};

/// One vertex of the camera-facing strips and quads (lines, trails, particles).
struct StripVertex {
  Vec3 position;
  Color color;
  Vec2 uv;  ///< x along the strip (0..1), y across (0..1); for particles the quad corner
};

struct CameraView {
  Vec3 position{0.0f, 2.0f, -10.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClip = 0.1f;
  float farClip = 500.0f;
};

struct LightView {
  Vec3 direction{0.3f, -1.0f, 0.5f};  ///< the way the light travels
  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;
};

struct EnvironmentView {
  Color skyTop{0.32f, 0.56f, 0.90f, 1.0f};
  Color skyHorizon{0.78f, 0.88f, 0.97f, 1.0f};
  Color ambientSky{0.55f, 0.60f, 0.70f, 1.0f};
  Color ambientGround{0.35f, 0.32f, 0.30f, 1.0f};
  float fogStart = 30.0f;
  float fogEnd = 140.0f;
  bool ground = true;
  float groundHeight = 0.0f;
  Color groundColor{0.45f, 0.62f, 0.38f, 1.0f};
};

/// A batch of strip triangles drawn with one blend mode.
struct StripBatch {
  std::uint32_t first = 0;  ///< first vertex in RenderFrame::stripVertices
  std::uint32_t count = 0;
  bool additive = false;
  bool softDisc = false;  ///< particles: a round soft spot instead of a full quad
};

/// A joystick on screen, in screen pixels (origin bottom-left).
struct JoystickView {
  bool visible = false;
  Vec2 center{0.0f};
  Vec2 direction{0.0f};  ///< the knob's offset over the radius, within the unit circle
  float radius = 0.0f;
};

/// An aim reticle: where it is in the world, its diameter in screen points, its colour.
struct ReticleView {
  Vec3 position{0.0f};
  float diameter = 0.0f;
  Color color{1.0f};
};

struct RenderFrame {
  CameraView camera;
  LightView light;
  EnvironmentView environment;
  std::array<std::vector<MeshInstance>, kShapeCount> opaque;
  std::vector<MeshInstance> transparentInstances;  ///< sorted far to near
  std::vector<ShapeKind> transparentShapes;        ///< the shape of each transparent instance
  std::vector<StripVertex> stripVertices;          ///< triangles, three vertices each
  std::vector<StripBatch> stripBatches;
  JoystickView joystick;
  std::vector<ReticleView> reticles;
  float fastestParticle = 0.0f;  ///< how fast the quickest particle crosses the view, radians a second

  void Clear() {
    for (auto& list : opaque) list.clear();
    transparentInstances.clear();
    transparentShapes.clear();
    stripVertices.clear();
    stripBatches.clear();
    joystick = JoystickView{};
    reticles.clear();
    fastestParticle = 0.0f;
  }
};

}  // namespace host::detail
