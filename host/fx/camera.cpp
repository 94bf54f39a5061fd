/*
 * Turns a world point into pixels by undoing the camera node's pose, then dividing by the view's
 * half extents at that depth.
 */
#include "host/fx/camera.h"

#include <cmath>

#include "host/core/node.h"

namespace host {

std::optional<Vec2> WorldToScreenPoint(const Camera& camera, const Vec3& world, const Vec2& screen) {
  const Node& eye = camera.node();
  const Vec3 local = glm::inverse(eye.rotation()) * (world - eye.position());
  // Both half extents scale with depth, so zero would divide by zero and a negative depth would
  // mirror the point.
  if (local.z <= 0.0f || screen.y <= 0.0f) return std::nullopt;
  const float halfHeight = std::tan(glm::radians(camera.fieldOfView) * 0.5f) * local.z;
  const float halfWidth = halfHeight * screen.x / screen.y;
  // Points outside the view still give a result, beyond 0..screen.
  return Vec2((local.x / halfWidth + 1.0f) * 0.5f * screen.x, (local.y / halfHeight + 1.0f) * 0.5f * screen.y);
}

}  // namespace host
