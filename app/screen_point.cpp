/*
 * Projects a world point by hand: into the camera's space, through the perspective divide, then to
 * pixels. The result is written only on success, so on false the caller's value is unchanged.
 */
#include "app/screen_point.h"

#include <glm/trigonometric.hpp>

#include "game/player/body.h"
#include "host/fx/camera.h"
#include "host/input/input.h"

namespace app {

bool ScreenPoint(const content::MainScene& scene, const host::Vec3& world, host::Vec2& out) {
  const host::Camera* camera = scene.player().camera.Get();
  if (!camera) return false;
  const host::Node& eye = camera->node();
  const host::Vec3 local = glm::inverse(eye.rotation()) * (world - eye.position());
  // Also keeps the divisions below away from zero and negative depths.
  if (local.z <= camera->nearClip) return false;
  const host::Vec2 screen = host::Input::screenSize();
  const float tanHalf = glm::tan(glm::radians(camera->fieldOfView) * 0.5f);
  const float aspect = screen.x / screen.y;
  // The field of view is vertical, so only the horizontal axis is scaled by the aspect ratio.
  const float nx = local.x / (local.z * tanHalf * aspect);
  const float ny = local.y / (local.z * tanHalf);
  if (nx < -1.0f || nx > 1.0f || ny < -1.0f || ny > 1.0f) return false;
  // Maps -1..1 to 0..size: nx = 0.5 on a screen 1000 wide gives 750.
  out = host::Vec2((nx + 1.0f) * 0.5f * screen.x, (ny + 1.0f) * 0.5f * screen.y);
  return true;
}

}  // namespace app
