// TrailRenderer: the path its node has taken over the last `time` seconds, as plain data the
// window draws as a strip facing the camera, widest and most opaque at the node. While the
// component is enabled on an active object it records its node's world position in the late
// step of every frame (a new point once the node has moved minVertexDistance, the newest
// point always following the node) and forgets points older than `time`. Clear forgets them
// all at once. Points live in a fixed ring of kMaxPoints, so recording never allocates.
#pragma once

#include <array>

#include "host/core/component.h"
#include "host/fx/particle_system.h"
#include "host/math/types.h"

namespace host {

class TrailRenderer final : public Component {
 public:
  HOST_COMPONENT(TrailRenderer)
  TrailRenderer() : Component(HostKind::TrailRenderer) {}

  static constexpr int kMaxPoints = 64;

  /// Seconds a point stays on the trail.
  float time = 0.3f;
  float startWidth = 0.1f;  ///< at the node
  float endWidth = 0.0f;    ///< at the oldest point
  Color startColor{1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance = 0.1f;
  ParticleBlend blend = ParticleBlend::Additive;
  /// Switches recording off while the trail fades out.
  bool emitting = true;

  /// Forgets every point; the trail starts again from where the node is next.
  void Clear() { count_ = 0; }

  struct Point {
    Vec3 position{0.0f};
    double time = 0.0;  ///< game time it was recorded
  };
  /// Points from the newest (index 0) to the oldest.
  int pointCount() const { return count_; }
  const Point& point(int index) const {
    return points_[static_cast<std::size_t>((head_ - index + kMaxPoints) % kMaxPoints)];
  }

  void LateUpdate() override;

 private:
  std::array<Point, kMaxPoints> points_{};
  int head_ = 0;  // the newest point
  int count_ = 0;
};

}  // namespace host
