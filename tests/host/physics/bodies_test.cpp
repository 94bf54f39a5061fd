/*
 * Runs rigid bodies through whole scene steps and checks where they come to rest, how fast they
 * move and which contacts they report. The tests build their objects with the fixture's helpers,
 * step the scene, then read node positions, body velocities and the shared callback log. Many of
 * them first let things settle, because a change to a resting or kinematic body is what they are
 * after.
 */
#include <cmath>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using host::ForceMode;
using host::Rigidbody;
using host::RigidbodyConstraints;
using host::Vec3;

// The dot product is the cosine of half the angle, hence the doubling. Its absolute value treats q
// and -q as one rotation, and the cap at 1 keeps a rounding excess from making acos return NaN.
float AngleBetween(const host::Quat& a, const host::Quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST_F(PhysicsTest, KinematicTowerStandsAndItsFreedTopBoxFallsToTheGroundReportingOneContactEachSide) {
  Ground();
  // The top box hangs over the edge: its centre of mass is outside what holds it up.
  std::vector<Rigidbody*> tower;
  std::vector<Vec3> start;
  for (int i = 0; i < 3; ++i) {
    // Unit boxes at heights 0.5, 1.5 and 2.5 stack without gaps. The top one is centred at x = 0.8
    // while the box below ends at 0.5, so its centre is 0.3 past the edge.
    start.push_back({i == 2 ? 0.8f : 0.0f, 0.5f + static_cast<float>(i), 0.0f});
    host::GameObject& box = Make("box" + std::to_string(i), start.back());
    Box(box);
    tower.push_back(&Body(box, /*kinematic=*/true));
  }
  Frames(90);
  // Exact equality is meant: simulation must not shift a kinematic body even by rounding.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tower[i]->node().position(), start[i]) << "kinematic box " << i;
  EXPECT_TRUE(g_log.empty()) << "standing solids never meet each other";

  tower[2]->SetKinematic(false);
  Frames(240);
  const Vec3 top = tower[2]->node().position();
  EXPECT_NEAR(top.y, 0.5f, 0.05f) << "the freed box lies on the ground";
  EXPECT_GT(top.x, 0.9f) << "it fell off the side of the tower";
  for (int i = 0; i < 2; ++i) EXPECT_EQ(tower[i]->node().position(), start[i]);
  EXPECT_EQ(Count("box2.hit(ground)"), 1);
  EXPECT_EQ(Count("ground.hit(box2)"), 1);

  auto& boxHits = tower[2]->GetComponent<Recorder>()->hits;
  auto& groundHits = scene.FindObject("ground")->GetComponent<Recorder>()->hits;
  // The falling box may have touched the tower as well, so its ground contact is looked up by name
  // rather than taken as the first entry.
  auto onGround = std::find_if(boxHits.begin(), boxHits.end(), [](auto& h) { return h.first == "ground"; });
  ASSERT_NE(onGround, boxHits.end());
  ASSERT_EQ(groundHits.size(), 1u);
  EXPECT_GT(onGround->second.normal.y, 0.9f) << "from the ground towards the box";
  EXPECT_LT(groundHits[0].second.normal.y, -0.9f) << "from the box towards the ground";
  // Each side gets the other's velocity relative to its own, so the falling box sees the ground
  // move up and the ground sees the box move down.
  EXPECT_GT(onGround->second.relativeVelocity.y, 0.5f) << "the ground comes up at the falling box";
  EXPECT_LT(groundHits[0].second.relativeVelocity.y, -0.5f);
  EXPECT_EQ(groundHits[0].second.rigidbody, tower[2]);
  EXPECT_NEAR(groundHits[0].second.point.y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyMadeDynamicFallsAtTheNextStep) {
  host::GameObject& go = Make("crate", {0.0f, 5.0f, 0.0f});
  Box(go);
  Rigidbody& rb = Body(go, /*kinematic=*/true);
  Frames(180);  // longer than Bullet's time to put a resting body to sleep
  EXPECT_EQ(go.node().position().y, 5.0f);

  rb.SetKinematic(false);
  FixedSteps(1);
  // One fixed step of gravity from rest: -9.81 * 0.02 = -0.1962.
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-4f);
  EXPECT_LT(go.node().position().y, 5.0f);
}

// A body asleep on a support must wake and fall when the support leaves the world.
class SupportRemoval : public PhysicsTest, public ::testing::WithParamInterface<int> {};

TEST_P(SupportRemoval, SleepingBoxOnItFalls) {
  Ground();
  host::GameObject& block = Make("block", {0.0f, 2.5f, 0.0f});
  host::BoxCollider& blockCollider = Box(block);
  Body(block, /*kinematic=*/true);
  host::GameObject& box = Make("box", {0.0f, 3.5f, 0.0f});
  Box(box);
  Rigidbody& rb = Body(box);
  Frames(240);
  // Without a sleeping body the test would prove nothing about waking, so it stops here if the box
  // is still awake.
  ASSERT_TRUE(rb.IsSleeping());
  ASSERT_NEAR(box.node().position().y, 3.5f, 0.05f);

  // Three ways for the support to go: its object switched off, its collider alone switched off, or
  // its object destroyed. The 3 units down to the ground take about 0.8 s, well within the 90
  // frames that follow.
  switch (GetParam()) {
    case 0: block.SetActive(false); break;
    case 1: blockCollider.SetEnabled(false); break;
    case 2: scene.Destroy(block); break;
  }
  Frames(90);
  EXPECT_NEAR(box.node().position().y, 0.5f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(DeactivatedDisabledDestroyed, SupportRemoval, ::testing::Values(0, 1, 2));

TEST_F(PhysicsTest, AddForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float atOnce, afterOneStep;  // x velocity from (10, 0, 0) on a 2 kg body
  };
  // Force and Impulse are divided by the 2 kg mass, the other two are not. Force and Acceleration
  // act over the 0.02 s step, giving 0.1 and 0.2; Impulse and VelocityChange show at once as 5 and
  // 10.
  const Case cases[] = {
      {ForceMode::Force, 0.0f, 10.0f / 2.0f * 0.02f},
      {ForceMode::Impulse, 5.0f, 5.0f},
      {ForceMode::Acceleration, 0.0f, 10.0f * 0.02f},
      {ForceMode::VelocityChange, 10.0f, 10.0f},
  };
  for (const Case& c : cases) {
    // Movers from earlier cases stay in the scene, so each mode gets its own z, 10 apart, to keep
    // them from touching.
    host::GameObject& go = Make("mover", {0.0f, 0.0f, 10.0f * static_cast<float>(c.mode)});
    Box(go);
    Rigidbody& rb = Body(go, false, /*gravity=*/false);
    rb.SetMass(2.0f);
    FixedSteps(1);
    rb.AddForce({10.0f, 0.0f, 0.0f}, c.mode);
    EXPECT_NEAR(rb.velocity().x, c.atOnce, 1e-5f) << static_cast<int>(c.mode);
    FixedSteps(1);
    EXPECT_NEAR(rb.velocity().x, c.afterOneStep, 1e-5f) << static_cast<int>(c.mode);
    FixedSteps(1);
    EXPECT_NEAR(rb.velocity().x, c.afterOneStep, 1e-5f) << "a force lasts one step: " << static_cast<int>(c.mode);
    EXPECT_GT(go.node().position().x, 0.0f);
  }
}

TEST_F(PhysicsTest, BoxPushedOnTheGroundSlidesAwayFromThePush) {
  Ground();
  host::GameObject& go = Make("block", {0.0f, 0.5f, 0.0f});
  Box(go);
  Rigidbody& rb = Body(go);
  rb.SetMass(10.0f);
  // Lets the box settle, so that start is its resting place and the later differences come from
  // the push.
  Frames(30);
  const Vec3 start = go.node().position();
  rb.AddForce(Vec3(1.0f, 0.0f, 0.0f) * -1000.0f);
  Frames(60);
  EXPECT_LT(go.node().position().x, start.x - 0.2f);
  EXPECT_NEAR(go.node().position().z, start.z, 1e-3f);
  EXPECT_NEAR(go.node().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, FreezeConstraintsHoldUnderGravityForceAndContact) {
  host::GameObject& hover = Make("hover", {0.0f, 5.0f, 0.0f});
  Box(hover);
  Rigidbody& hoverBody = Body(hover);
  hoverBody.SetConstraints(RigidbodyConstraints::FreezePositionY);
  host::GameObject& rail = Make("rail", {5.0f, 5.0f, 0.0f});
  Box(rail);
  Rigidbody& railBody = Body(rail, false, /*gravity=*/false);
  railBody.SetConstraints(RigidbodyConstraints::FreezePositionX);

  Frames(30);
  hoverBody.AddForce({0.0f, 0.0f, 50.0f});
  // The impulse has an x and a z part: movement along z proves it arrived, while x must stay
  // exactly where it was.
  railBody.AddForce({5.0f, 0.0f, 5.0f}, ForceMode::Impulse);
  Frames(30);
  EXPECT_EQ(hover.node().position().y, 5.0f);
  EXPECT_GT(hover.node().position().z, 0.1f);
  EXPECT_EQ(rail.node().position().x, 5.0f);
  EXPECT_GT(rail.node().position().z, 0.1f);

  // Two boxes land on an edge: the free one tips over, the frozen one keeps its rotation.
  Ground();
  const host::Quat tilt = host::EulerToQuat({0.0f, 0.0f, 30.0f});
  host::GameObject& frozen = Make("frozen", {-5.0f, 1.5f, 0.0f});
  host::GameObject& free = Make("free", {-8.0f, 1.5f, 0.0f});
  // Tilted by 30 degrees, a unit box reaches 0.5 * (cos 30 + sin 30), about 0.68, below its
  // centre. From 1.5 both boxes therefore start clear of the ground, and the frozen one comes to
  // rest near 0.68, under the 1.0 checked below.
  for (host::GameObject* go : {&frozen, &free}) {
    go->node().SetRotation(tilt);
    Box(*go);
    Body(*go);
  }
  frozen.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
  Frames(120);
  EXPECT_LT(AngleBetween(frozen.node().rotation(), tilt), 0.01f);
  EXPECT_GT(AngleBetween(free.node().rotation(), tilt), 10.0f);
  EXPECT_LT(frozen.node().position().y, 1.0f) << "it still fell";
}

TEST_F(PhysicsTest, CollidersOnChildrenOfABodyMoveWithItAndReportToTheirOwnObjects) {
  Ground();
  host::GameObject& crate = Make("crate", {0.0f, 3.0f, 0.0f});
  Rigidbody& rb = Body(crate);
  // Boxes 1 wide centred at -0.6 and 0.6 leave a gap of 0.2 between them. Both hang under the
  // crate's node, whose body carries them.
  host::GameObject& left = Make("left", {-0.6f, 3.0f, 0.0f}, &crate.node());
  host::GameObject& right = Make("right", {0.6f, 3.0f, 0.0f}, &crate.node());
  host::BoxCollider& leftBox = Box(left, {1.0f, 1.0f, 1.0f});
  Box(right, {1.0f, 1.0f, 1.0f});
  Frames(120);

  EXPECT_EQ(leftBox.attachedRigidbody(), &rb);
  EXPECT_NEAR(crate.node().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(left.node().position().x, -0.6f, 0.05f);
  EXPECT_EQ(Count("left.hit(ground)"), 1);
  EXPECT_EQ(Count("right.hit(ground)"), 1);
  // The ground hears once for each child collider, not once for the body they share.
  EXPECT_EQ(Count("ground.hit(left)"), 1);
  EXPECT_EQ(Count("ground.hit(right)"), 1);
  EXPECT_EQ(CountWith("crate."), 0) << "the body's own object has no collider to report";
  for (auto& [name, hit] : scene.FindObject("ground")->GetComponent<Recorder>()->hits) EXPECT_EQ(hit.rigidbody, &rb);
  EXPECT_EQ(CountWith("left.hit(right)") + CountWith("right.hit(left)"), 0) << "one body's parts never meet";
}

}  // namespace
}  // namespace physics_test
