// ScreenFollow: keeps a UI widget over a point of the world as the player's camera sees it
// (an enemy's health bar over its head), hiding the widget while the point is behind the
// camera. Look only: no rule of the game reads it. The camera is the player rig's, found by
// the rig's name when first needed; the point and the widget are named by Ref.
#pragma once

#include <glm/trigonometric.hpp>

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/core/scene.h"
#include "host/core/time.h"
#include "host/fx/camera.h"
#include "host/input/input.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_node.h"

namespace content::detail {

class ScreenFollow final : public host::Component {
 public:
  HOST_COMPONENT(ScreenFollow)

  host::Ref<host::Node> point;
  host::Ref<host::RectNode> widget;
  /// Canvas units above the point's place on the screen.
  float lift = 0.0f;

  void LateUpdate() override {
    host::Node* p = point.Get();
    host::RectNode* w = widget.Get();
    if (!p || !w) return;
    if (!camera_) camera_ = FindCamera();
    host::Camera* camera = camera_.Get();
    if (!camera) return;
    const host::Node& eye = camera->node();
    const host::Vec3 local = glm::inverse(eye.rotation()) * (p->position() - eye.position());
    const bool front = local.z > camera->nearClip;
    if (w->gameObject().activeSelf() != front) w->gameObject().SetActive(front);
    if (!front) return;
    const host::Vec2 screen = host::Input::screenSize();
    const float tanHalf = glm::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float nx = local.x / (local.z * tanHalf * (screen.x / screen.y));
    const float ny = local.y / (local.z * tanHalf);
    const host::Vec2 pixels((nx + 1.0f) * 0.5f * screen.x, (ny + 1.0f) * 0.5f * screen.y);
    w->anchorMin = w->anchorMax = host::Vec2(0.0f);
    w->anchoredPosition = host::Canvas::ScreenToCanvas(pixels, screen) + host::Vec2(0.0f, lift);
  }

 private:
  // Looked up by name among the scene's roots: once a frame for every widget together, so a
  // frame with many health bars and no rig yet does not search the scene once a bar.
  static host::Ref<host::Camera> FindCamera() {
    static host::Ref<host::Camera> found;
    static long long lookedAt = -1;
    static const host::Scene* lookedIn = nullptr;
    const host::Scene& scene = host::Scene::Current();
    if (lookedIn != &scene) {
      found = {};
      lookedAt = -1;
      lookedIn = &scene;
    }
    if (!found && lookedAt != host::Time::frameCount()) {
      lookedAt = host::Time::frameCount();
      if (host::GameObject* player = scene.FindObject("Player")) found = player->GetComponentInChildren<host::Camera>();
    }
    return found;
  }

  host::Ref<host::Camera> camera_;
};

}  // namespace content::detail
