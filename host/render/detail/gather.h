// Gather: reads the live scene into a RenderFrame before any GL call: the camera, the light,
// the environment, every mesh renderer drawing this frame (opaque ones by shape, transparent
// ones far to near), lines, trails and particles as camera-facing triangles, and the
// joystick. Pointers it keeps in its scratch lists are good for one call only.
#pragma once

#include <utility>
#include <vector>

#include "host/render/detail/frame.h"

namespace host {
class Scene;
class LineRenderer;
class TrailRenderer;
class ParticleSystem;
}  // namespace host

namespace host::detail {

class Gather {
 public:
  void Run(const Scene& scene, const Vec2& screen, RenderFrame& frame);

 private:
  void AddLine(const LineRenderer& line, RenderFrame& frame);
  void AddTrail(const TrailRenderer& trail, RenderFrame& frame);
  void AddParticles(const ParticleSystem& particles, RenderFrame& frame);
  /// A strip through points_ with widths_ and colours_, facing the camera.
  void EmitStrip(RenderFrame& frame);

  std::vector<const LineRenderer*> lines_;
  std::vector<const TrailRenderer*> trails_;
  std::vector<const ParticleSystem*> particles_;
  std::vector<std::pair<float, std::size_t>> transparentOrder_;
  std::vector<MeshInstance> transparentScratch_;
  std::vector<ShapeKind> transparentShapeScratch_;
  std::vector<Vec3> points_;
  std::vector<float> widths_;
  std::vector<Color> colours_;
  Vec3 eye_{0.0f};
  Vec3 cameraRight_{1.0f, 0.0f, 0.0f};
  Vec3 cameraUp_{0.0f, 1.0f, 0.0f};
};

}  // namespace host::detail
