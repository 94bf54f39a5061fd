// The world looks only at what is awake, moved or changed. These pin down what must still
// happen to things at rest: pairs between sleepers stand, and code that moves, resizes, wakes
// or removes a resting thing is seen at the next step.
#include "physics_fixture.h"
#include "host/math/rotation.h"

namespace physics_test {
namespace {

using host::Physics;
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

// A figure that only turns, as a standing enemy faces the player: it rests like any resting
// body, rays see it as turned, and it falls the moment what it stands on gives way.
struct TurningFigure : PhysicsTest {
  host::GameObject& ledge = Make("ledge", {0.0f, -0.1f, 0.0f});
  host::BoxCollider& ledgeBox = Box(ledge, Vec3(2.0f, 0.2f, 2.0f));
  Rigidbody& ledgeBody = Body(ledge, /*kinematic=*/true);
  host::GameObject& figure = Make("figure", {0.0f, 0.0f, 0.0f});
  host::BoxCollider& figureBox = Box(figure, Vec3(0.4f, 1.4f, 2.0f));  // long along its own z
  Rigidbody& rb = Body(figure);
  float yaw = 0.0f;

  TurningFigure() {
    figureBox.SetCenter({0.0f, 0.7f, 0.0f});
    rb.SetMass(60.0f);
    rb.SetConstraints(host::RigidbodyConstraints::FreezeRotation);
  }
  void TurnFrames(int n) {
    for (int i = 0; i < n; ++i) {
      figure.node().SetRotation(host::EulerToQuat({0.0f, yaw += 0.5f, 0.0f}));
      Frames(1);
    }
  }
};

TEST_F(TurningFigure, FallsAsleepWhileTurningAndRaysSeeItTurned) {
  TurnFrames(240);
  ASSERT_TRUE(rb.IsSleeping()) << "a turn sets nothing moving";
  const float restY = figure.node().position().y;
  EXPECT_NEAR(restY, 0.0f, 0.02f);
  for (const float turn : {0.0f, 90.0f}) {
    figure.node().SetRotation(host::EulerToQuat({0.0f, turn, 0.0f}));
    Frames(2);
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_EQ(figure.node().position().y, restY);
    // Through its middle: across its length unturned (1.0 from the middle), across its width
    // turned (0.2). Across it near one end (z = 0.95), only the unturned figure is there; the
    // bounds it had when it fell asleep, turned some 60 degrees, do not reach so far.
    auto hit = Physics::Raycast({0.0f, 1.0f, -5.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &figureBox);
    EXPECT_NEAR(hit->distance, turn == 0.0f ? 4.0f : 4.8f, 1e-3f) << turn;
    hit = Physics::Raycast({-5.0f, 1.0f, 0.95f}, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(hit.has_value(), turn == 0.0f) << turn;
    if (hit) {
      EXPECT_NEAR(hit->distance, 4.8f, 1e-3f);
    }
  }
}

TEST_F(TurningFigure, FallsAtOnceWhenItsLedgeDropsOrLeaves) {
  for (const bool leaves : {false, true}) {
    TurnFrames(240);
    ASSERT_TRUE(rb.IsSleeping());
    const float restY = figure.node().position().y;
    if (leaves)
      ledge.SetActive(false);
    else
      ledgeBody.SetKinematic(false);  // as a knocked-out block
    figure.node().SetRotation(host::EulerToQuat({0.0f, yaw += 0.5f, 0.0f}));
    FixedSteps(1);
    EXPECT_FALSE(rb.IsSleeping()) << leaves;
    EXPECT_LT(figure.node().position().y, restY) << "it falls in the very step its support goes: " << leaves;
    FixedSteps(10);
    EXPECT_NEAR(figure.node().position().y, restY - 0.5f * 9.81f * 0.22f * 0.22f, 0.05f) << "in free fall: " << leaves;
    // Back on a ledge for the next case.
    ledge.SetActive(true);
    ledgeBody.SetKinematic(true);
    ledge.node().SetPosition({0.0f, -0.1f, 0.0f});
    ledge.node().SetRotation(host::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    figure.node().SetPosition({0.0f, 0.0f, 0.0f});
    rb.SetVelocity(Vec3(0.0f));
  }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Solids leaving and joining the world while boxes tumble against them, some just parted from
// them: every leaver's pairs must go with it, whether found among what it meets or by a scan,
// and the world carries on whole: the pile comes to rest on the floor and on the posts, and a
// post that left and joined again still bears what lands on it.
TEST_F(PhysicsTest, SolidsLeavingAmongTumblingBoxesLeaveNothingBehind) {
  Ground();
  std::vector<host::GameObject*> posts;
  for (int i = 0; i < 5; ++i) {
    host::GameObject& post = Make("post", {static_cast<float>(i) * 2.0f - 4.0f, 1.5f, 0.0f});
    Box(post, Vec3(1.0f, 3.0f, 1.0f));
    posts.push_back(&post);
  }
  host::GameObject& far = Make("far", {12.0f, 1.5f, 0.0f});
  Box(far, Vec3(1.0f, 3.0f, 1.0f));
  // A shot grazing the row of posts: its pair with each post outlives their meeting by a few
  // steps, and the posts leave in those steps.
  host::GameObject& shot = Make("shot", {-8.0f, 2.0f, 0.95f});
  Box(shot, Vec3(0.8f));
  Rigidbody& shotBody = Body(shot, /*kinematic=*/false, /*gravity=*/false);
  Frames(1);
  shotBody.SetVelocity({20.0f, 0.0f, 0.0f});
  for (int frame = 0; frame < 60; ++frame) {
    if (frame % 4 == 3)
      for (host::GameObject* post : posts) {
        post->SetActive(false);
        post->SetActive(true);
      }
    Frames(1);
  }
  shot.SetActive(false);
  std::vector<Rigidbody*> boxes;
  for (int i = 0; i < 40; ++i) {
    host::GameObject& box = Make("box", {static_cast<float>(i % 8) - 3.7f, 4.0f + static_cast<float>(i / 8) * 1.2f,
                                         static_cast<float>(i % 3) * 0.4f - 0.4f});
    Box(box, Vec3(0.8f));
    boxes.push_back(&Body(box));
  }
  for (int frame = 0; frame < 150; ++frame) {
    host::GameObject& post = *posts[static_cast<std::size_t>(frame) % posts.size()];
    post.SetActive(false);
    post.SetActive(frame % 7 != 0);  // now and then it stays out for a frame
    if (frame % 10 == 0) {
      far.SetActive(false);
      far.SetActive(true);
    }
    Frames(1);
  }
  for (host::GameObject* post : posts) post->SetActive(true);
  EXPECT_GT(Count("box.hit(post)"), 10);
  Frames(600);
  for (const Rigidbody* rb : boxes) {
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_GT(rb->node().position().y, 0.35f);  // on the floor or above, never through it
  }

  host::GameObject& probe = Make("probe", {12.0f, 6.0f, 0.0f});
  Box(probe);
  Rigidbody& probeBody = Body(probe);
  Frames(240);
  EXPECT_TRUE(probeBody.IsSleeping());
  EXPECT_NEAR(probe.node().position().y, 3.5f, 0.05f);
}

}  // namespace
}  // namespace physics_test
