/*
 * Checks which trigger and collision callbacks reach each side when colliders overlap, part, are
 * switched off, change size or sit on layers that ignore each other. Objects are moved through
 * their nodes, the scene is stepped, and the fixture's recorders write what they hear to one
 * shared log, which the tests count by exact entry or by part of one. Some tests clear that log
 * midway, so that later counts cover only the last change.
 */
#include <string>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using host::Vec3;

// PassName uses these values as indexes into its list of names, so the order here and there must
// agree.
enum class Other { Static, Kinematic, Dynamic, Trigger };
struct PassCase {
  bool shotHasBody;  // pooled shots come both ways: a kinematic body, or a bare collider
  Other other;
};

class TriggerPass : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

// The shot covers 120 * 0.05 = 6 units, from x = -3 to 3, so it starts and ends well clear of the
// block.
TEST_P(TriggerPass, MovedThroughAColliderItEntersOnceAndLeavesOnceOnBothSides) {
  const PassCase c = GetParam();
  host::GameObject& block = Make("block", {0.0f, 0.0f, 0.0f});
  Box(block, Vec3(1.0f), c.other == Other::Trigger);
  if (c.other == Other::Kinematic) Body(block, /*kinematic=*/true);
  if (c.other == Other::Dynamic) Body(block, false, /*gravity=*/false);
  host::GameObject& shot = Make("shot", {-3.0f, 0.0f, 0.0f});
  Box(shot, Vec3(0.5f), /*trigger=*/true);
  if (c.shotHasBody) Body(shot, /*kinematic=*/true);

  float enteredAt = 0.0f, leftAt = 0.0f;
  for (int frame = 0; frame < 120; ++frame) {
    shot.node().Translate({0.05f, 0.0f, 0.0f});
    // Taken before the step, so the position is stored only in the frame where the callback first
    // appears.
    const bool wasIn = Count("shot.enter(block)") > 0, wasOut = Count("shot.exit(block)") > 0;
    Frames(1);
    if (!wasIn && Count("shot.enter(block)") > 0) enteredAt = shot.node().position().x;
    if (!wasOut && Count("shot.exit(block)") > 0) leftAt = shot.node().position().x;
  }
  EXPECT_EQ(Count("shot.enter(block)"), 1);
  EXPECT_EQ(Count("block.enter(shot)"), 1);
  EXPECT_EQ(Count("shot.exit(block)"), 1);
  EXPECT_EQ(Count("block.exit(shot)"), 1);
  EXPECT_EQ(CountWith("hit"), 0) << "triggers never collide";
  // The boxes touch while |x| <= 0.75: nearness alone does not count.
  EXPECT_GE(enteredAt, -0.75f - 1e-4f);
  // The slack of 0.15 is three frames of movement. Frames of 1/60 s are shorter than a 0.02 s
  // fixed step, so a frame can pass without any physics step to notice the overlap.
  EXPECT_LE(enteredAt, -0.6f);
  EXPECT_GT(leftAt, 0.75f);
  EXPECT_LE(leftAt, 0.95f);
  EXPECT_EQ(block.node().position(), Vec3(0.0f)) << "a trigger pushes nothing";
}

const PassCase kPassCases[] = {
    {true, Other::Static},  {true, Other::Kinematic},  {true, Other::Dynamic},  {true, Other::Trigger},
    {false, Other::Static}, {false, Other::Kinematic}, {false, Other::Dynamic}, {false, Other::Trigger},
};

// GoogleTest needs these names to be unique and free of spaces or punctuation; the two parts
// together tell all eight cases apart.
std::string PassName(const ::testing::TestParamInfo<PassCase>& info) {
  const char* kinds[] = {"Static", "Kinematic", "Dynamic", "Trigger"};
  return std::string(info.param.shotHasBody ? "BodyShotVs" : "BareShotVs") + kinds[static_cast<int>(info.param.other)];
}

INSTANTIATE_TEST_SUITE_P(Kinds, TriggerPass, ::testing::ValuesIn(kPassCases), PassName);

TEST_F(PhysicsTest, DisabledCollidersReportNothing) {
  for (int disabled = 0; disabled < 2; ++disabled) {
    // The first pair stays in the scene during the second pass, so the pairs are kept 10 apart.
    // The log is not cleared between them and must be empty throughout.
    const float z = 10.0f * static_cast<float>(disabled);
    host::GameObject& block = Make("block", {0.0f, 0.0f, z});
    host::BoxCollider& blockBox = Box(block);
    host::GameObject& shot = Make("shot", {-3.0f, 0.0f, z});
    host::BoxCollider& shotBox = Box(shot, Vec3(0.5f), true);
    Body(shot, /*kinematic=*/true);
    (disabled == 0 ? shotBox : blockBox).SetEnabled(false);
    for (int frame = 0; frame < 120; ++frame) {
      shot.node().Translate({0.05f, 0.0f, 0.0f});
      Frames(1);
    }
    EXPECT_TRUE(g_log.empty()) << (disabled == 0 ? "disabled trigger" : "disabled solid");
  }
}

TEST_F(PhysicsTest, SwitchedOffInsideAVolumeSendsNoLeaveAndSwitchedOnEntersAnew) {
  host::GameObject& block = Make("block", {0.0f, 0.0f, 0.0f});
  Box(block);
  host::GameObject& shot = Make("shot", {0.0f, 0.0f, 0.0f});
  host::BoxCollider& shotBox = Box(shot, Vec3(0.5f), true);
  Body(shot, /*kinematic=*/true);
  Frames(3);
  ASSERT_EQ(Count("shot.enter(block)"), 1);
  ASSERT_EQ(Count("block.enter(shot)"), 1);

  g_log.clear();
  shotBox.SetEnabled(false);
  Frames(3);
  EXPECT_TRUE(g_log.empty()) << "our choice: no leave for a collider switched off";
  shotBox.SetEnabled(true);
  Frames(3);
  // The log was cleared before switching off, so this count of 1 is a fresh enter, though the shot
  // never moved.
  EXPECT_EQ(Count("shot.enter(block)"), 1);
  EXPECT_EQ(Count("block.enter(shot)"), 1);

  // As a pooled shot: stored, moved away while inactive, handed out again.
  g_log.clear();
  shot.SetActive(false);
  Frames(3);
  // At x = 5 the shot is far beyond the 0.75 at which the boxes touch. Neither a late leave for
  // the old overlap nor a new enter may follow.
  shot.node().SetPosition({5.0f, 0.0f, 0.0f});
  shot.SetActive(true);
  Frames(3);
  EXPECT_TRUE(g_log.empty());
}

// Kept outside the component because the count is read after the component may have been destroyed
// with its object.
int g_killerCalls = 0;

class Killer : public host::Component {
 public:
  HOST_COMPONENT(Killer)
  explicit Killer(bool destroy = true) : destroy_(destroy) {}
  void OnTriggerEnter(host::Collider&) override {
    ++g_killerCalls;
    if (destroy_)
      host::Destroy(gameObject());
    else
      gameObject().SetActive(false);
  }

 private:
  bool destroy_;
};

class SwitchedOffInCallback : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SwitchedOffInCallback, ObjectGetsNoFurtherCallbackWhileOthersHearOfIt) {
  g_killerCalls = 0;
  Box(Make("left", {-0.5f, 0.0f, 0.0f}));
  Box(Make("right", {0.5f, 0.0f, 0.0f}));
  // It overlaps both at its first step: two enters are due to it in one step.
  host::GameObject& shot = scene.CreateObject("shot");
  // The killer must be added before the recorder, to test that components later on the same object
  // hear nothing once it has acted. Make would have added a recorder first, so the object is
  // created directly.
  shot.AddComponent<Killer>(/*destroy=*/GetParam());
  shot.AddComponent<Recorder>();
  Box(shot, Vec3(1.0f), true);
  Body(shot, /*kinematic=*/true);
  Frames(10);
  // Two enters were due, but the first one switches the object off, so the second must not be
  // delivered to it.
  EXPECT_EQ(g_killerCalls, 1);
  EXPECT_EQ(CountWith("shot."), 0) << "the recorder after the killer heard nothing";
  EXPECT_EQ(Count("left.enter(shot)"), 1);
  EXPECT_EQ(Count("right.enter(shot)"), 1);
  EXPECT_EQ(CountWith("exit"), 0);
  // A destroyed shot can no longer be found by name; one that was only deactivated still can.
  EXPECT_EQ(scene.FindObject("shot") == nullptr, GetParam());
}

INSTANTIATE_TEST_SUITE_P(DestroyedOrDeactivated, SwitchedOffInCallback, ::testing::Bool());

TEST_F(PhysicsTest, ShapesFollowTheNodesLossyScale) {
  host::GameObject& holder = Make("holder", {0.0f, 0.0f, 0.0f});
  host::GameObject& sensor = Make("sensor", {0.0f, 0.0f, 0.0f}, &holder.node());
  auto& sphere = sensor.AddComponent<host::SphereCollider>();
  sphere.SetTrigger(true);
  host::GameObject& target = Make("target", {2.0f, 0.0f, 0.0f});
  Box(target);
  Body(target, /*kinematic=*/true);
  Frames(3);
  EXPECT_TRUE(g_log.empty());

  // The scale is set on the parent, so the sensor's shape must follow a change made above its own
  // node.
  holder.node().SetLocalScale(Vec3(4.0f));  // radius 0.5 becomes 2, past the box's face at 1.5
  Frames(3);
  EXPECT_EQ(Count("sensor.enter(target)"), 1);
  EXPECT_EQ(Count("target.enter(sensor)"), 1);
  holder.node().SetLocalScale(Vec3(1.0f));
  Frames(3);
  EXPECT_EQ(Count("sensor.exit(target)"), 1);
  EXPECT_EQ(Count("target.exit(sensor)"), 1);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Layers told to ignore each other: a trigger passing through reports nothing, a falling body
// drops through the floor; other layers still meet.
TEST_F(PhysicsTest, IgnoredLayersNeitherTouchNorPush) {
  constexpr int kShots = 9, kFloor = 10, kOther = 11;
  host::Physics::IgnoreLayerCollision(kShots, kFloor);
  // Asked with the layers swapped from the call that set them.
  EXPECT_TRUE(host::Physics::GetIgnoreLayerCollision(kFloor, kShots)) << "the table is symmetric";
  EXPECT_TRUE(host::Physics::LayersMeet(kShots, kOther));

  host::GameObject& floor = Ground();
  floor.SetLayer(kFloor);
  host::GameObject& faller = Make("faller", {0.0f, 2.0f, 0.0f});
  faller.SetLayer(kShots);
  Box(faller);
  Body(faller);
  host::GameObject& stander = Make("stander", {3.0f, 2.0f, 0.0f});
  stander.SetLayer(kOther);
  Box(stander);
  Body(stander);
  // The shot stands inside the floor, which spans y = -1 to 0, so only the ignored layer pair
  // keeps an enter from being due.
  host::GameObject& shot = Make("shot", {-6.0f, -0.5f, 0.0f});
  shot.SetLayer(kShots);
  Box(shot, Vec3(0.5f), /*trigger=*/true);
  Frames(120);
  EXPECT_LT(faller.node().position().y, -2.0f) << "fell through the floor it ignores";
  EXPECT_NEAR(stander.node().position().y, 0.5f, 0.05f) << "rests on the floor";
  EXPECT_EQ(Count("shot.enter(ground)"), 0);
  EXPECT_EQ(Count("faller.hit(ground)"), 0);
  EXPECT_EQ(Count("stander.hit(ground)"), 1);

  // The setting is made through static calls and not on this scene, so it is undone here to keep
  // it from reaching tests that run later in the same process.
  host::Physics::IgnoreLayerCollision(kShots, kFloor, false);
  EXPECT_TRUE(host::Physics::LayersMeet(kShots, kFloor));
}

}  // namespace
}  // namespace physics_test
