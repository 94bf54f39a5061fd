// The world looks only at what is awake, moved or changed. These pin down what must still
// happen to things at rest: pairs between sleepers stand, and code that moves, resizes, wakes
// or removes a resting thing is seen at the next step.
#include "physics_fixture.h"

namespace physics_test {
namespace {

using host::Rigidbody;
using host::Vec3;

struct RestingBox : PhysicsTest {
  host::GameObject& ground = Ground();
  host::GameObject& zone = Make("zone", {0.0f, 1.0f, 0.0f});
  host::BoxCollider& zoneBox = Box(zone, Vec3(4.0f, 2.0f, 4.0f), /*trigger=*/true);
  host::GameObject& box = Make("box", {0.0f, 0.6f, 0.0f});
  host::BoxCollider& boxCollider = Box(box);
  Rigidbody& rb = Body(box);

  void Settle() {
    Frames(240);
    ASSERT_TRUE(rb.IsSleeping());
    ASSERT_EQ(Count("box.enter(zone)"), 1);
    ASSERT_EQ(Count("box.hit(ground)"), 1);
    g_log.clear();
  }
};

TEST_F(RestingBox, PairsBetweenSleepersStandUntilCodeMovesOneSide) {
  Settle();
  Frames(300);
  EXPECT_TRUE(g_log.empty()) << "nothing is looked at, and nothing changes, while all sleeps";
  EXPECT_NEAR(box.node().position().y, 0.5f, 0.01f);

  box.node().SetPosition({10.0f, 3.0f, 0.0f});  // lifted out of the zone by code
  Frames(60);
  EXPECT_EQ(Count("box.exit(zone)"), 1);
  EXPECT_EQ(Count("zone.exit(box)"), 1);
  EXPECT_EQ(Count("box.hit(ground)"), 1) << "it fell back from where code put it";
  EXPECT_NEAR(box.node().position().x, 10.0f, 0.01f);
  EXPECT_NEAR(box.node().position().y, 0.5f, 0.01f);
}

TEST_F(RestingBox, AStandingColliderResizedMovedOrMovedFromAboveIsSeenAtTheNextStep) {
  Settle();
  zoneBox.SetSize(Vec3(0.2f));  // shrunk away from the sleeping box
  zone.node().SetPosition({0.0f, 1.9f, 0.0f});
  Frames(2);
  EXPECT_EQ(Count("box.exit(zone)"), 1);
  zoneBox.SetCenter({0.0f, -1.0f, 0.0f});  // back over it
  Frames(2);
  EXPECT_EQ(Count("box.enter(zone)"), 1);

  // A trigger under a parent that code moves: the node moves with the parent, so must the volume.
  host::GameObject& holder = Make("holder", {20.0f, 0.0f, 0.0f});
  host::GameObject& sensor = Make("sensor", {0.0f, 0.0f, 0.0f}, &holder.node());
  sensor.node().SetLocalPosition({0.0f, 0.5f, 0.0f});
  Box(sensor, Vec3(1.0f), /*trigger=*/true);
  Frames(2);
  EXPECT_EQ(Count("box.enter(sensor)"), 0);
  holder.node().SetPosition({0.0f, 0.0f, 0.0f});
  Frames(2);
  EXPECT_EQ(Count("box.enter(sensor)"), 1);
  EXPECT_EQ(Count("sensor.enter(box)"), 1);
}

TEST_F(RestingBox, ASleeperWokenByCodeMovesAndItsNodeFollows) {
  Settle();
  rb.SetVelocity({0.0f, 0.0f, 3.0f});
  Frames(30);
  EXPECT_GT(box.node().position().z, 0.5f);
  EXPECT_FALSE(rb.IsSleeping());
  g_log.clear();
  Frames(400);
  EXPECT_TRUE(rb.IsSleeping());
  const Vec3 rest = box.node().position();
  rb.AddForce({0.0f, 400.0f, 0.0f}, host::ForceMode::Impulse);
  FixedSteps(5);
  EXPECT_GT(box.node().position().y, rest.y + 0.5f);
}

// Removal wakes what rests on the leaver; nothing is ever said of the removed again.
TEST_F(RestingBox, ARemovedSleeperIsNeverReportedAgainAndWhatRestedOnItFalls) {
  host::GameObject& top = Make("top", {0.0f, 1.6f, 0.0f});
  Box(top);
  Rigidbody& topBody = Body(top);
  Frames(300);
  ASSERT_TRUE(topBody.IsSleeping());
  g_log.clear();
  scene.Destroy(box);
  Frames(90);
  EXPECT_EQ(CountWith("box"), 0);
  EXPECT_EQ(Count("top.hit(ground)"), 1);
  EXPECT_NEAR(top.node().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace physics_test
