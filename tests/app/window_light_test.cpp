// The sun's light and shadow drawn in a real (hidden) window: the shadow map stands from frame
// to frame only while what it shows stays put, a box's faces turned away from the sun show as
// the box, darker than those it reaches, and a caster out of view still casts into it.
// Needs an X server (Xvfb with Mesa's software GL serves; scripts/test starts one); skipped
// where none can be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "host/core/scene.h"
#include "host/fx/camera.h"
#include "host/fx/environment.h"
#include "host/fx/light.h"
#include "host/fx/mesh_renderer.h"
#include "host/render/scene_renderer.h"
#include "tests/app/rendered_window.h"
#include "tests/support/headless_scene.h"

namespace {

using host::Vec3;

class WindowLight : public test_support::RenderedWindow {
 protected:
  void SetUp() override {
    RenderedWindow::SetUp();
    if (NotReady()) return;
    saved = host::Environment::settings();
    host::Environment::settings() = host::EnvironmentSettings{};  // a level loaded before may have moved them
    restore = true;
    camera = &fixture.Make<host::Camera>("Camera");
    light = &fixture.Make<host::Light>("Light");
  }
  void TearDown() override {
    if (restore) host::Environment::settings() = saved;
  }

  // Where a point shows in the window, seen by the camera as it stands (rows from the top).
  glm::vec2 ToPixel(const Vec3& point) const {
    const host::Node& n = camera->node();
    const glm::mat4 viewProjection =
        glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), float(width) / float(height), camera->nearClip,
                              camera->farClip) *
        glm::lookAtLH(n.position(), n.position() + n.rotation() * Vec3(0, 0, 1), n.rotation() * Vec3(0, 1, 0));
    const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
    return {(clip.x / clip.w * 0.5f + 0.5f) * float(width), (0.5f - clip.y / clip.w * 0.5f) * float(height)};
  }

  // Draws the scene seen from `eye` towards the origin and returns the pixel under each point.
  template <std::size_t N>
  std::array<Vec3, N> DrawAndLook(const Vec3& eye, const std::array<Vec3, N>& points) {
    camera->node().SetPosition(eye);
    camera->node().LookAt(Vec3(0.0f));
    fixture.Step();
    renderer->Draw(fixture.scene(), host::Vec2(float(width), float(height)), width, height);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    renderer->ReadPixels(rgba, w, h);
    std::array<Vec3, N> seen{};
    for (std::size_t i = 0; i < N; ++i) {
      const glm::vec2 pixel = ToPixel(points[i]);
      const int x = int(pixel.x), y = int(pixel.y);
      EXPECT_TRUE(x >= 0 && y >= 0 && x < w && y < h) << "point " << i << " is off the screen";
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      const std::size_t at = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
      seen[i] = Vec3(rgba[at], rgba[at + 1], rgba[at + 2]) / 255.0f;
    }
    return seen;
  }

  host::EnvironmentSettings saved;
  bool restore = false;
  test_support::HeadlessScene fixture;
  host::Camera* camera = nullptr;
  host::Light* light = nullptr;
};

// A caster moving inside a box its neighbours hold still takes its shadow along; the camera
// moving alone keeps every shadow where it was.
TEST_F(WindowLight, AShadowFollowsItsCasterAndStaysPutWhenOnlyTheCameraMoves) {
  light->node().SetRotation(glm::quatLookAtLH(glm::normalize(Vec3(0.01f, -1.0f, 0.02f)), Vec3(0.0f, 0.0f, 1.0f)));
  host::GameObject* boxes[3];
  for (int i = 0; i < 3; ++i) {  // two posts that hold the light's box (corners and depth), and the caster
    boxes[i] = &fixture.Create("Box");
    boxes[i]->node().SetPosition(i < 2 ? Vec3(i ? 5.0f : -5.0f, 4.0f, i ? 5.0f : -5.0f) : Vec3(-1.5f, 3.0f, 0.0f));
    boxes[i]->node().SetLocalScale(i < 2 ? Vec3(1.0f, 8.0f, 1.0f) : Vec3(1.0f, 0.2f, 1.0f));
    boxes[i]->AddComponent<host::MeshRenderer>(host::MeshShape::Box, host::Color(0.8f, 0.4f, 0.2f, 1.0f));
  }
  const std::array<Vec3, 2> ground = {Vec3(-1.5f, 0.0f, -0.3f), Vec3(1.5f, 0.0f, -0.3f)};  // under each place
  auto seen = DrawAndLook(Vec3(0.0f, 14.0f, -10.0f), ground);
  EXPECT_GT(seen[1].y, seen[0].y + 0.15f) << "no shadow under the caster";
  boxes[2]->node().SetPosition(Vec3(1.5f, 3.0f, 0.0f));
  seen = DrawAndLook(Vec3(0.0f, 14.0f, -10.0f), ground);
  EXPECT_GT(seen[0].y, seen[1].y + 0.15f) << "the shadow stayed behind when its caster moved";
  seen = DrawAndLook(Vec3(-3.0f, 13.0f, -11.0f), ground);
  EXPECT_GT(seen[0].y, seen[1].y + 0.15f) << "the shadow moved with the camera";
}

// With the sun low from -x, a box shows its sunlit faces (-x, top) and those it does not reach
// (+x, the sides along z) in its own colour, these darker, never the sky.
TEST_F(WindowLight, ABoxShowsTheFacesTheSunDoesNotReach) {
  light->node().SetRotation(glm::quatLookAtLH(glm::normalize(Vec3(1.0f, -0.8f, 0.0f)), Vec3(0.0f, 1.0f, 0.0f)));
  host::GameObject& box = fixture.Create("Box");
  box.node().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
  box.node().SetLocalScale(Vec3(2.0f));
  const host::Color colour(0.2f, 0.3f, 0.9f, 1.0f);
  box.AddComponent<host::MeshRenderer>(host::MeshShape::Box, colour);
  for (const Vec3& eye : {Vec3(6.0f, 5.0f, -5.0f), Vec3(-6.0f, 5.0f, -5.0f)}) {
    const float x = eye.x > 0.0f ? 1.0f : -1.0f;  // the face towards the camera across x
    const auto seen =
        DrawAndLook(eye, std::array<Vec3, 3>{Vec3(x, 1.0f, 0.0f), Vec3(0.0f, 1.0f, -1.0f), Vec3(0.3f * x, 2.0f, 0.0f)});
    for (std::size_t i = 0; i < seen.size(); ++i) {
      const Vec3 hue = seen[i] / std::max({seen[i].x, seen[i].y, seen[i].z, 1e-3f});
      EXPECT_LT(glm::length(hue - Vec3(colour) / 0.9f), 0.25f)
          << "face " << i << " from x " << eye.x << " shows " << seen[i].x << "," << seen[i].y << "," << seen[i].z;
    }
    const bool sunlitSide = x < 0.0f;
    EXPECT_EQ(seen[0].z > seen[1].z + 0.05f, sunlitSide) << "the face across x from x " << eye.x;
    EXPECT_GT(seen[2].z, seen[1].z + 0.05f) << "the top against a side from x " << eye.x;
  }
}

// A caster outside the view still casts the long shadow a low sun throws into it.
TEST_F(WindowLight, ACasterOutOfViewStillCastsIntoIt) {
  light->node().SetRotation(glm::quatLookAtLH(glm::normalize(Vec3(1.0f, -0.5f, 0.0f)), Vec3(0.0f, 1.0f, 0.0f)));
  host::GameObject& post = fixture.Create("Post");
  post.node().SetPosition(Vec3(-10.0f, 2.0f, 0.0f));
  post.node().SetLocalScale(Vec3(1.0f, 4.0f, 1.0f));
  post.AddComponent<host::MeshRenderer>(host::MeshShape::Box, host::Color(0.8f, 0.4f, 0.2f, 1.0f));
  // Its shadow reaches along x from under it to about x = -1.5.
  const auto seen =
      DrawAndLook(Vec3(0.0f, 12.0f, -6.0f), std::array<Vec3, 2>{Vec3(-3.0f, 0.0f, 0.0f), Vec3(3.0f, 0.0f, 0.0f)});
  for (const Vec3& corner : {Vec3(-9.5f, 4.0f, -0.5f), Vec3(-9.5f, 0.0f, -0.5f), Vec3(-9.5f, 4.0f, 0.5f)})
    ASSERT_LT(ToPixel(corner).x, 0.0f) << "the post is in view";
  EXPECT_GT(seen[1].y, seen[0].y + 0.1f) << "no shadow from the post out of view";
}

}  // namespace
