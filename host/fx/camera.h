// Camera: where the window looks from, as plain data. It looks along its node's +Z with the
// node's +Y up; the window draws through the first enabled camera on an active object. The
// owner object owns it.
#pragma once

#include <optional>

#include "host/core/component.h"
#include "host/math/types.h"

namespace host {

class Camera final : public Component {
 public:
  HOST_COMPONENT(Camera)
  Camera() : Component(HostKind::Camera) {}

  /// Vertical field of view, degrees.
  float fieldOfView = 60.0f;
  /// Distances of the near and far clipping planes, world units.
  float nearClip = 0.1f;
  float farClip = 500.0f;
  /// An offset of the drawn view along the camera's own axes (a shake); only drawing reads it.
  Vec3 viewShake{0.0f};
};

/// Where `world` shows on a screen of `screen` pixels (origin bottom-left) drawn through
/// `camera`; none when it is behind the camera.
std::optional<Vec2> WorldToScreenPoint(const Camera& camera, const Vec3& world, const Vec2& screen);

}  // namespace host
