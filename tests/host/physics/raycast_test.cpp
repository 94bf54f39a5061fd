#include "physics_fixture.h"

namespace physics_test {
namespace {

using host::Physics;
using host::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(PhysicsTest, RaycastHitsTheFirstSolidPastTriggersAndMaskedLayers) {
  Box(Make("volume", {0.0f, 0.0f, 2.0f}), Vec3(1.0f), /*trigger=*/true);
  host::GameObject& hidden = Make("hidden", {0.0f, 0.0f, 4.0f});
  hidden.SetLayer(8);
  host::BoxCollider& hiddenBox = Box(hidden);
  host::BoxCollider& wall = Box(Make("wall", {0.0f, 0.0f, 6.0f}));
  host::BoxCollider& back = Box(Make("back", {0.0f, 0.0f, 8.0f}));
  Frames(2);

  const int notHidden = Physics::AllLayersExcept(Physics::LayerBit(8));
  auto hit = Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, Physics::kInfinity, notHidden);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &wall);
  EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
  ExpectNear(hit->point, {0.0f, 0.0f, 5.5f});
  ExpectNear(hit->normal, {0.0f, 0.0f, -1.0f});

  hit = Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f});  // any length of direction, every layer
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &hiddenBox);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);

  EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 5.4f, notHidden));
  EXPECT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 5.6f, notHidden));
  EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}));
  EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}));

  wall.SetEnabled(false);
  hit = Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, Physics::kInfinity, notHidden);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &back);
}

TEST_F(PhysicsTest, RaycastNamesTheChildColliderOfABodyAndHonoursItsLayer) {
  host::GameObject& enemy = Make("enemy", {0.0f, 0.0f, 5.0f});
  Body(enemy, /*kinematic=*/true);
  host::GameObject& torso = Make("torso", {0.0f, 0.0f, 5.0f}, &enemy.node());
  host::GameObject& head = Make("head", {0.0f, 1.2f, 5.0f}, &enemy.node());
  head.SetLayer(9);
  host::BoxCollider& torsoBox = Box(torso);
  host::BoxCollider& headBox = Box(head, Vec3(0.5f));
  Frames(2);

  auto hit = Physics::Raycast({0.0f, 1.2f, 0.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &headBox);
  EXPECT_NEAR(hit->distance, 4.75f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0.0f, 1.2f, 0.0f}, {0.0f, 0.0f, 1.0f}, Physics::kInfinity,
                                Physics::AllLayersExcept(Physics::LayerBit(9))));
  hit = Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &torsoBox);

  // The body moves by code; its parts follow at the next step.
  enemy.node().Translate({3.0f, 0.0f, 0.0f});
  Frames(2);
  EXPECT_FALSE(Physics::Raycast({0.0f, 1.2f, 0.0f}, {0.0f, 0.0f, 1.0f}));
  hit = Physics::Raycast({3.0f, 1.2f, 0.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &headBox);
}

// A ray between steps sees what was switched on or off since the last one: a collider that
// joined, and a body rebuilt without the part that left it.
TEST_F(PhysicsTest, RaycastBetweenStepsSeesWhatJoinedAndWhatABodyLost) {
  host::GameObject& enemy = Make("enemy", {0.0f, 0.0f, 5.0f});
  Body(enemy, /*kinematic=*/true);
  host::BoxCollider& torsoBox = Box(Make("torso", {0.0f, 0.0f, 5.0f}, &enemy.node()));
  host::BoxCollider& headBox = Box(Make("head", {0.0f, 1.2f, 5.0f}, &enemy.node()), Vec3(0.5f));
  Frames(2);

  host::BoxCollider& crate = Box(Make("crate", {0.0f, 0.0f, 2.0f}));
  auto hit = Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &crate);

  crate.SetEnabled(false);
  headBox.SetEnabled(false);  // the body leaves Bullet until it is rebuilt without the head
  hit = Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &torsoBox);
  EXPECT_FALSE(Physics::Raycast({0.0f, 1.2f, 0.0f}, {0.0f, 0.0f, 1.0f}));

  headBox.SetEnabled(true);
  hit = Physics::Raycast({0.0f, 1.2f, 0.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &headBox);
}

// Rays keep a tree of their own: it must follow every way a solid moves or stops being one.
TEST_F(PhysicsTest, RaycastFindsSolidsWhereverTheyWentAndNotOnceTheyAreVolumes) {
  Ground();
  host::GameObject& falling = Make("falling", {0.0f, 20.0f, 5.0f});
  host::BoxCollider& fallingBox = Box(falling);
  Body(falling);
  host::GameObject& crate = Make("crate", {10.0f, 0.5f, 5.0f});
  host::BoxCollider& crateBox = Box(crate);
  // Volumes thick along both rays, as shots are along a gun's line of sight.
  for (int i = 0; i < 40; ++i) {
    Box(Make("shot", {0.0f, 0.5f, 0.1f * static_cast<float>(i)}), Vec3(0.2f), /*trigger=*/true);
    Box(Make("shot", {20.0f, 0.5f, 0.1f * static_cast<float>(i)}), Vec3(0.2f), /*trigger=*/true);
  }
  Frames(150);  // fallen onto the ground, moved by Bullet alone

  auto hit = Physics::Raycast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &fallingBox);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-2f);
  EXPECT_FALSE(Physics::Raycast({0.0f, 20.0f, 0.0f}, {0.0f, 0.0f, 1.0f}));
  // A ray that looks for volumes too meets the first of them.
  hit = Physics::RaycastVolumes({0.0f, 0.5f, -1.0f}, {0.0f, 0.0f, 1.0f}, Physics::kInfinity, Physics::kAllLayers);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->collider->isTrigger());
  EXPECT_NEAR(hit->distance, 0.9f, 1e-3f);

  crate.node().SetPosition({20.0f, 0.5f, 7.0f});  // moved by code, far beyond its old bounds
  FixedSteps(1);
  EXPECT_FALSE(Physics::Raycast({10.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}));
  hit = Physics::Raycast({20.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &crateBox);
  EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);

  crateBox.SetTrigger(true);
  FixedSteps(1);
  EXPECT_FALSE(Physics::Raycast({20.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}));
  crateBox.SetTrigger(false);
  FixedSteps(1);
  hit = Physics::Raycast({20.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &crateBox);
}

TEST(PhysicsAttach, CollidersMadeBeforeTheWorldJoinIt) {
  host::Scene scene;
  host::GameObject& wall = scene.CreateObject("wall");
  wall.node().SetPosition({0.0f, 0.0f, 5.0f});
  auto& box = wall.AddComponent<host::BoxCollider>();
  EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f})) << "no world yet";

  host::PhysicsWorld& world = host::PhysicsWorld::Attach(scene);
  EXPECT_EQ(&host::PhysicsWorld::Attach(scene), &world);
  EXPECT_EQ(host::PhysicsWorld::Of(scene), &world);
  auto hit = Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &box);

  scene.physicsStep = nullptr;  // the hook owned the world
  EXPECT_EQ(host::PhysicsWorld::Of(scene), nullptr);
  EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}));
  scene.Step(1.0f / 60.0f);
  host::PhysicsWorld::Attach(scene);
  hit = Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(hit) << "the next world takes the colliders the last one left";
  EXPECT_EQ(hit->collider, &box);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, ShapesTakeTheirSizesInWorldUnitsAfterTheNodesScale) {
  host::GameObject& box = Make("box", {0.0f, 0.0f, 5.0f});
  Box(box, {1.0f, 1.0f, 2.0f});
  host::GameObject& ball = Make("ball", {10.0f, 0.0f, 5.0f});
  ball.AddComponent<host::SphereCollider>().SetRadius(0.75f);
  host::GameObject& pill = Make("pill", {20.0f, 0.0f, 5.0f});
  pill.AddComponent<host::CapsuleCollider>();  // radius 0.5, height 2 with its caps
  host::GameObject& tall = Make("tall", {30.0f, 0.0f, 5.0f});
  tall.node().SetLocalScale({1.0f, 2.0f, 1.0f});
  tall.AddComponent<host::CapsuleCollider>().SetCenter({0.0f, 0.5f, 0.0f});  // reaches 1 + 2 = 3 up

  struct Ray {
    float x, y;
    float distance;  // negative: a miss
  };
  const Ray rays[] = {
      {0.0f, 0.0f, 4.0f},   {0.0f, 0.6f, -1.0f},    // the box is 2 deep, 1 high
      {10.0f, 0.0f, 4.25f}, {10.0f, 0.8f, -1.0f},   // the ball
      {20.0f, 0.9f, 4.7f},  {20.0f, 1.05f, -1.0f},  // the upper cap ends at 1
      {30.0f, 2.9f, 4.7f},  {30.0f, -1.05f, -1.0f},
  };
  for (const Ray& r : rays) {
    auto hit = Physics::Raycast({r.x, r.y, 0.0f}, {0.0f, 0.0f, 1.0f});
    if (r.distance < 0.0f) {
      EXPECT_FALSE(hit) << r.x << ", " << r.y;
    } else {
      ASSERT_TRUE(hit) << r.x << ", " << r.y;
      EXPECT_NEAR(hit->distance, r.distance, 5e-3f) << r.x << ", " << r.y;  // curved shapes: Bullet's GJK ray
    }
  }
}

}  // namespace
}  // namespace physics_test
