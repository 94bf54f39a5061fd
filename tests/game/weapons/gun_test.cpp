// The enemy gun: the sight states and their announcements, the first-shot delay, shots
// left to the animation, the TNT's level circle, and a first touch while shooting.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/scene_controller.h"
#include "game/player/controller.h"
#include "game/pool/pool.h"
#include "game/ui/pointer_movement.h"
#include "game/weapons/gun.h"
#include "game/weapons/tnt.h"
#include "tests/support/combat_world.h"

namespace {

using test_support::CombatWorld;

// Records the published shooting states in order, repeats included, so tests can tell a change
// announced once from one announced twice.
class ShootingProbe : public host::Component {
 public:
  HOST_COMPONENT(ShootingProbe)
  std::vector<bool> seen;
  void Take(bool shooting) { seen.push_back(shooting); }
};

// Members are initialised in declaration order, so the world must stay first: the player, the
// enemy and the probe are references to objects made in it. The gun is filled in by the
// constructor body.
struct GunRig {
  CombatWorld w;
  Body& player;
  Enemy& enemy;
  Gun* gun = nullptr;
  ShootingProbe& probe;

  explicit GunRig(EProjType kind = EProjType::Bullet, bool animation = false, float firstDelay = 0.0f)
      : player(w.MakePlayer({0.0f, 0.0f, 30.0f})),
        enemy(w.MakeEnemy(host::Vec3(0.0f))),
        probe(w.world().Make<ShootingProbe>("Probe")) {
    host::Scene& scene = w.world().scene();
    host::GameObject& root = scene.CreateTemplate("Gun");
    // The values are set on the template, so the copy made by Instantiate already has them when it
    // starts.
    Gun& values = root.AddComponent<Gun>();
    host::GameObject& hole = scene.CreateObject("GunHole", &root.node());
    hole.node().SetLocalPosition({0.0f, 1.2f, 0.7f});
    host::GameObject& aim = scene.CreateObject("AimPosition", &root.node());
    aim.node().SetLocalPosition({0.0f, 1.5f, 0.7f});
    values.gunHole = &hole.node();
    values.aimPosition = &aim.node();
    values.enemy = &enemy;
    values.eProjType = kind;
    values.isAnimationShooting = animation;
    values.delayBetweenFirstShot = firstDelay;
    gun = host::Instantiate(root).GetComponent<Gun>();
    // The probe listens to the copy, not to the template's gun, so it must subscribe after
    // Instantiate.
    gun->isShooting.Subscribe<&ShootingProbe::Take>(probe);
    // Published last, since the gun has to exist to learn where the player is.
    Controller::sendPlayerTransform.Publish(&player.node());
  }
  // Counts the bullets now active in the pool, so the number can fall again when bullets go back.
  int Out() const { return static_cast<int>(const_cast<CombatWorld&>(w).pool().activeBullets.size()); }
};

TEST(Gun, ShootsFromFirstSightAtItsIntervalOnlyAfterTheFirstTouch) {
  GunRig r;
  r.w.world().RunSeconds(1.0);
  EXPECT_EQ(r.Out(), 0) << "asleep until the player first touches the screen";
  PointerMovement::playerFirstInput.Publish();
  r.w.world().RunSeconds(0.5);  // the first look comes once delayBetweenShots has run down
  EXPECT_TRUE(r.probe.seen.empty());
  r.w.Step(2);
  EXPECT_EQ(r.probe.seen, std::vector<bool>{true});
  r.w.Step(1);
  EXPECT_EQ(r.Out(), 1) << "no first-shot delay: the next frame fires";
  r.w.world().RunSeconds(1.05);
  // The first shot plus two more: 1.05 seconds hold two intervals of 0.5.
  EXPECT_EQ(r.Out(), 3);
}

TEST(Gun, ABlockInBetweenStopsTheShotsOnceAndTheFirstDelayAppliesAgain) {
  GunRig r(EProjType::Bullet, false, 0.3f);
  PointerMovement::playerFirstInput.Publish();
  r.w.world().RunSeconds(1.0);
  ASSERT_EQ(r.probe.seen, std::vector<bool>{true});
  ASSERT_TRUE(r.gun->canSeePlayer());
  // The wall stands at z = 10, between the enemy at 0 and the player at 30, and is centred on the
  // aim height of 1.5.
  host::GameObject& wall = r.w.MakeBlock({0.0f, 1.5f, 10.0f}, {4.0f, 4.0f, 0.5f});
  r.w.world().RunSeconds(2.0);
  EXPECT_EQ(r.probe.seen, (std::vector<bool>{true, false})) << "false published once";
  const int before = r.Out();
  wall.SetActive(false);
  // Stepped frame by frame up to the new sighting, so that the timer is read before it has begun
  // to run down; the limit of 60 frames ends the loop if no sighting comes.
  for (int i = 0; i < 60 && r.probe.seen.size() < 3; ++i) r.w.Step();
  ASSERT_EQ(r.probe.seen, (std::vector<bool>{true, false, true}));
  EXPECT_FLOAT_EQ(r.gun->timer(), 0.3f) << "the first-shot delay runs again";
  r.w.world().RunSeconds(0.28);
  EXPECT_EQ(r.Out(), before);
  // 0.28 + 0.06 = 0.34 seconds, just past the delay of 0.3 and well short of a second shot.
  r.w.world().RunSeconds(0.06);
  EXPECT_EQ(r.Out(), before + 1);
}

TEST(Gun, ASightRayThatMeetsNothingChangesNothingAndIsCastAgain) {
  GunRig r;
  r.gun->range = 5.0f;  // the player stands 30 away
  PointerMovement::playerFirstInput.Publish();
  r.w.world().RunSeconds(1.0);
  EXPECT_TRUE(r.probe.seen.empty());
  EXPECT_FALSE(r.gun->canSeePlayer());
  EXPECT_LE(r.gun->timer(), 0.0f) << "run down, so the next frame looks again";
  r.gun->range = 300.0f;
  r.w.Step(1);
  EXPECT_EQ(r.probe.seen, std::vector<bool>{true});
}

TEST(Gun, AnAnimatedGunFiresOnlyWhenTheAnimationAsksAndOnlyInSight) {
  GunRig r(EProjType::Bullet, true);
  r.gun->Shoot();
  EXPECT_EQ(r.Out(), 0) << "not in sight yet";
  PointerMovement::playerFirstInput.Publish();
  r.w.world().RunSeconds(2.0);
  EXPECT_TRUE(r.gun->canSeePlayer());
  EXPECT_EQ(r.Out(), 0) << "the frame step never fires";
  r.gun->Shoot();
  EXPECT_EQ(r.Out(), 1);
  // A shot asked for by the animation sets the timer back to the full interval as well.
  EXPECT_FLOAT_EQ(r.gun->timer(), 0.5f);
}

TEST(Gun, AThrownTntLearnsTheLevelCircleAtHeightZero) {
  GunRig r(EProjType::Box);
  host::GameObject& center = r.w.world().Create("Center");
  center.node().SetPosition({3.0f, 7.0f, -2.0f});
  // Published before the first touch, so the gun knows the circle by the time it throws.
  SceneController::loaded.Publish(&center.node(), 9.0f, host::Vec2(0.0f), host::Vec2(0.0f));
  PointerMovement::playerFirstInput.Publish();
  r.w.world().RunSeconds(0.6);
  ASSERT_EQ(r.Out(), 1);
  auto* tnt = dynamic_cast<Tnt*>(r.w.pool().activeBullets.entries().front().key);
  ASSERT_NE(tnt, nullptr);
  EXPECT_EQ(tnt->levelCenter, host::Vec3(3.0f, 0.0f, -2.0f));
  // The thrown TNT gets a radius 1.5 larger than the announced one: 9 + 1.5 = 10.5.
  EXPECT_FLOAT_EQ(tnt->radius, 10.5f);
}

TEST(Gun, AFirstTouchWhileShootingRearmsAndForgetsTheSightSilently) {
  GunRig r;
  PointerMovement::playerFirstInput.Publish();
  r.w.world().RunSeconds(1.0);
  ASSERT_TRUE(r.gun->canSeePlayer());
  PointerMovement::playerFirstInput.Publish();
  // Sight is dropped without publishing false, so listeners later receive true twice in a row, as
  // the last check shows.
  EXPECT_FALSE(r.gun->canSeePlayer());
  EXPECT_FLOAT_EQ(r.gun->timer(), 0.5f);
  EXPECT_EQ(r.probe.seen, std::vector<bool>{true});
  r.w.world().RunSeconds(0.6);
  EXPECT_EQ(r.probe.seen, (std::vector<bool>{true, true}));
}

TEST(Gun, StopsWhenItsEnemyDiesAndADeadEnemysGunNeverStarts) {
  GunRig r;
  PointerMovement::playerFirstInput.Publish();
  r.w.world().RunSeconds(1.0);
  r.enemy.LoseHealth(100.0f, false);
  EXPECT_EQ(r.probe.seen, (std::vector<bool>{true, false}));
  const int out = r.Out();
  // For a living enemy's gun this touch would rearm the timer and lead to a new sighting, as in
  // the test above.
  PointerMovement::playerFirstInput.Publish();
  r.w.world().RunSeconds(1.0);
  // Not an equality, because bullets fired before the death may return to the pool during this
  // second.
  EXPECT_LE(r.Out(), out);
  EXPECT_EQ(r.probe.seen.size(), 2u);
}

}  // namespace
