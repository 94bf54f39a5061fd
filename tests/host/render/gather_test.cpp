// Gather reads a scene into what one frame draws, with no GL: the renderers that draw (and
// those that do not), opaque ones by shape, see-through ones far to near, the first camera
// and light, line strips facing the camera, and the joystick while a press is held.
#include "host/render/detail/gather.h"

#include <gtest/gtest.h>

#include "host/fx/camera.h"
#include "host/fx/light.h"
#include "host/fx/line_renderer.h"
#include "host/fx/mesh_renderer.h"
#include "host/input/input.h"
#include "host/input/joystick.h"
#include "tests/support/headless_scene.h"

namespace host::detail {
namespace {

// Each test builds a small scene through scene_, calls Run, and reads the result back from frame_.
// Run gathers directly, without stepping the scene, so what is checked is the scene exactly as the
// test left it. gather_ and frame_ last for the whole test, so a second Run goes into a frame that
// is already filled. Input is static state shared by all the tests, so SetUp resets it before each
// one; otherwise a press left held would carry over.
class GatherTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }

  // Returns the renderer, so a caller can switch off either the component or, through
  // gameObject(), the object that holds it.
  MeshRenderer& Mesh(const char* name, MeshShape shape, Color colour, Vec3 at) {
    GameObject& o = scene_.Create(name);
    o.node().SetPosition(at);
    return o.AddComponent<MeshRenderer>(shape, colour);
  }
  void Run() { gather_.Run(scene_.scene(), Vec2(540, 960), frame_); }

  test_support::HeadlessScene scene_;
  Gather gather_;
  RenderFrame frame_;
};

TEST_F(GatherTest, RenderersThatDrawGoByShapeAndSeeThroughOnesFarToNear) {
  Mesh("BoxA", MeshShape::Box, {1, 0, 0, 1}, {0, 0, 5});
  Mesh("BoxB", MeshShape::Box, {0, 1, 0, 1}, {1, 0, 5});
  Mesh("Ball", MeshShape::Sphere, {0, 0, 1, 1}, {2, 0, 5});
  // Near is made before Far, so creation order alone would give the wrong result. From the eye at
  // z = -10 they are 12 and 50 away, and their different shapes tell them apart below.
  Mesh("Near", MeshShape::Box, {1, 1, 1, 0.5f}, {0, 0, 2});
  Mesh("Far", MeshShape::Capsule, {1, 1, 1, 0.5f}, {0, 0, 40});
  Mesh("Clear", MeshShape::Box, {1, 1, 1, 0.0f}, {0, 0, 3});  // fully clear: nothing to draw
  Mesh("Off", MeshShape::Box, {1, 1, 1, 1}, {0, 0, 3}).SetEnabled(false);
  Mesh("Hidden", MeshShape::Box, {1, 1, 1, 1}, {0, 0, 3}).gameObject().SetActive(false);
  GameObject& eye = scene_.Create("Eye");
  eye.node().SetPosition({0, 0, -10});
  eye.AddComponent<Camera>().fieldOfView = 50.0f;
  Run();

  ASSERT_EQ(frame_.opaque[static_cast<int>(ShapeKind::Box)].size(), 2u);
  EXPECT_EQ(frame_.opaque[static_cast<int>(ShapeKind::Box)][0].color, Color(1, 0, 0, 1)) << "scene order";
  EXPECT_EQ(frame_.opaque[static_cast<int>(ShapeKind::Sphere)].size(), 1u);
  // Column 3 of a glm matrix holds the translation, so this is the ball's position.
  EXPECT_EQ(Vec3(frame_.opaque[static_cast<int>(ShapeKind::Sphere)][0].model[3]), Vec3(2, 0, 5));
  ASSERT_EQ(frame_.transparentInstances.size(), 2u);
  EXPECT_EQ(frame_.transparentShapes[0], ShapeKind::Capsule) << "the far one first";
  EXPECT_EQ(frame_.transparentShapes[1], ShapeKind::Box);
  EXPECT_EQ(frame_.camera.position, Vec3(0, 0, -10));
  EXPECT_EQ(frame_.camera.fieldOfView, 50.0f);

  // Gathered again, a frame is rebuilt, not added to.
  Run();
  // Had the second Run appended, both counts would be 4.
  EXPECT_EQ(frame_.opaque[static_cast<int>(ShapeKind::Box)].size(), 2u);
  EXPECT_EQ(frame_.transparentInstances.size(), 2u);
}

TEST_F(GatherTest, TheFirstCameraAndLightOnActiveObjectsAreTheOnesUsed) {
  // Made first but inactive: a gather that went by order alone would report (9, 9, 9).
  GameObject& off = scene_.Create("OffCamera");
  off.node().SetPosition({9, 9, 9});
  off.AddComponent<Camera>();
  off.SetActive(false);
  GameObject& first = scene_.Create("First");
  first.node().SetPosition({1, 2, 3});
  first.AddComponent<Camera>();
  scene_.Create("Second").AddComponent<Camera>();
  GameObject& sun = scene_.Create("Sun");
  // A quarter turn about x takes +z to -y, hence the direction of -1 in y below.
  sun.node().SetEulerAngles({90, 0, 0});  // straight down
  sun.AddComponent<Light>().intensity = 0.5f;
  Run();
  EXPECT_EQ(frame_.camera.position, Vec3(1, 2, 3));
  EXPECT_NEAR(frame_.light.direction.y, -1.0f, 1e-5f);
  EXPECT_EQ(frame_.light.intensity, 0.5f);
}

TEST_F(GatherTest, ALineIsAStripOfTwoTrianglesASegmentFacingTheCamera) {
  scene_.Create("Eye").AddComponent<Camera>();  // at the origin, looking along +z
  LineRenderer& line = scene_.Create("Laser").AddComponent<LineRenderer>();
  line.SetPositionCount(3);
  line.SetPosition(0, {0, 0, 5});
  line.SetPosition(1, {1, 0, 5});
  line.SetPosition(2, {2, 0, 5});
  line.startWidth = line.endWidth = 0.2f;
  line.blend = ParticleBlend::Additive;
  // One point makes no segment, so the batch count must stay at 1.
  scene_.Create("Short").AddComponent<LineRenderer>().SetPositionCount(1);  // one point: nothing
  Run();
  ASSERT_EQ(frame_.stripBatches.size(), 1u);
  EXPECT_TRUE(frame_.stripBatches[0].additive);
  // Three points make 2 segments, each of 2 triangles with 3 vertices: 2 * 2 * 3 = 12.
  ASSERT_EQ(frame_.stripVertices.size(), 12u);
  for (const StripVertex& v : frame_.stripVertices) {
    EXPECT_NEAR(v.position.z, 5.0f, 1e-5f) << "a line across the view stays in its plane";
    // The line runs along x and the view along z, so its width of 0.2 spreads along y, 0.1 from
    // the centre.
    EXPECT_NEAR(std::abs(v.position.y), 0.1f, 1e-5f) << "half the width either side";
  }
}

TEST_F(GatherTest, TheJoystickShowsWhereThePressBeganOnlyWhileItIsHeld) {
  scene_.Create("Joystick").AddComponent<Joystick>();
  Input::FeedPointer({100, 200}, true);
  Input::Latch();
  // The press moves while still held: the centre must stay at (100, 200), and the drag of 30 gives
  // 30 / 67.5, about 0.444.
  Input::FeedPointer({130, 200}, true);
  Input::Latch();
  Run();
  ASSERT_TRUE(frame_.joystick.visible);
  EXPECT_EQ(frame_.joystick.center, Vec2(100, 200));
  EXPECT_NEAR(frame_.joystick.direction.x, 30.0f / 67.5f, 1e-5f);
  // Released at the same point, so only the end of the press can hide the joystick.
  Input::FeedPointer({130, 200}, false);
  Input::Latch();
  Run();
  EXPECT_FALSE(frame_.joystick.visible);
}

}  // namespace
}  // namespace host::detail
