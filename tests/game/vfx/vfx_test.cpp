// Laser_VFX (hit, miss, MaxLength 0, DisablePrepare) and Confetti (a win only).
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/level.h"
#include "game/vfx/confetti.h"
#include "game/vfx/laser_vfx.h"
#include "host/fx/line_renderer.h"
#include "host/fx/particle_system.h"
#include "host/physics/collider.h"
#include "host/physics/physics_world.h"
#include "tests/support/headless_scene.h"

namespace {

using test_support::HeadlessScene;

class LaserLine : public ::testing::Test {
 protected:
  LaserLine() {
    // The laser finds walls through the physics world, so it is attached before the laser and the
    // colliders are made.
    host::PhysicsWorld::Attach(world.scene());
    host::GameObject& object = world.Create("Laser");
    // Kept inactive until the line, the child effect and the settings are in place, so that
    // Laser_VFX starts with a complete object.
    object.SetActive(false);
    line = &object.AddComponent<host::LineRenderer>();
    // Starts disabled so that a test can see the laser switch it on.
    line->SetEnabled(false);
    glow = &world.Create("Glow", &object.node()).AddComponent<host::ParticleSystem>();
    glow->looping = true;
    // The impact is a separate object and not a child of the laser, so its spark and the laser's
    // own glow can be checked apart.
    host::GameObject& hit = world.Create("Impact");
    spark = &world.Create("Spark", &hit.node()).AddComponent<host::ParticleSystem>();
    spark->looping = true;
    vfx = &object.AddComponent<Laser_VFX>();
    vfx->HitEffect = &hit;
    vfx->MainTextureLength = 2.0f;
    vfx->NoiseTextureLength = 0.5f;
    object.SetActive(true);
  }
  /// A wall whose near face is `distance` ahead of the laser (which looks along +Z).
  void Wall(float distance) {
    host::GameObject& wall = world.Create("Wall");
    // The box is 1 deep and placed by its centre, so half its depth is added: for a distance of 4
    // the centre is at 4.5 and the near face at 4.
    wall.node().SetPosition({0.0f, 0.0f, distance + 0.5f});
    wall.AddComponent<host::BoxCollider>().SetSize(host::Vec3(4.0f, 4.0f, 1.0f));
    world.Step();  // the physics world takes it in
  }
  float Length() const { return glm::distance(line->GetPosition(0), line->GetPosition(1)); }

  HeadlessScene world;
  host::LineRenderer* line = nullptr;
  host::ParticleSystem* glow = nullptr;
  host::ParticleSystem* spark = nullptr;
  Laser_VFX* vfx = nullptr;
};

TEST_F(LaserLine, DefaultMaxLengthOfZeroDrawsNoLengthAndKeepsTheImpactStopped) {
  // Started by hand, so that the check below shows the laser stopping it.
  spark->Play();
  world.Step(2);
  EXPECT_TRUE(line->enabled()) << "switched on once";
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_FLOAT_EQ(Length(), 0.0f);
  EXPECT_FALSE(spark->isPlaying());
  EXPECT_FALSE(glow->isPlaying());
  EXPECT_EQ(line->GetTextureScale("_MainTex"), host::Vec2(0.0f, 1.0f));
}

TEST_F(LaserLine, EndsOnTheFirstSurfaceWithinMaxLengthAndStretchesTheTextures) {
  vfx->MaxLength = 10.0f;
  Wall(4.0f);
  // Two frames are needed because the texture scale follows the length of the frame before; after
  // one, it would not yet show the 4 units.
  world.Step(2);
  EXPECT_NEAR(Length(), 4.0f, 1e-3f);
  EXPECT_NEAR(vfx->HitEffect->node().position().z, 4.0f, 1e-3f);
  EXPECT_TRUE(glow->isPlaying());
  EXPECT_NEAR(line->GetTextureScale("_MainTex").x, 8.0f, 1e-3f) << "last frame's length x 2";
  // The length of 4 times the NoiseTextureLength of 0.5; the y scale stays at 1.
  EXPECT_NEAR(line->GetTextureScale("_Noise").x, 2.0f, 1e-3f);
  EXPECT_EQ(line->GetTextureScale("_Noise").y, 1.0f);

  vfx->MaxLength = 3.0f;  // the wall is now out of reach
  spark->Play();
  world.Step(2);
  EXPECT_NEAR(Length(), 3.0f, 1e-3f);
  // On a miss the impact object still moves to the free end of the beam, but its effect is
  // stopped.
  EXPECT_NEAR(vfx->HitEffect->node().position().z, 3.0f, 1e-3f);
  EXPECT_FALSE(spark->isPlaying());
}

TEST_F(LaserLine, DisablePrepareSwitchesItOffForGood) {
  vfx->MaxLength = 10.0f;
  Wall(4.0f);
  world.Step(2);
  ASSERT_TRUE(glow->isPlaying());
  vfx->DisablePrepare();
  EXPECT_FALSE(line->enabled());
  EXPECT_FALSE(glow->isPlaying());
  const host::Vec3 end = line->GetPosition(1);
  // The laser is moved after the switch-off: if its frame step still drew, the end point would
  // follow to x = 1 and the last check would fail.
  vfx->node().SetPosition({1.0f, 0.0f, 0.0f});
  world.Step(3);
  EXPECT_FALSE(line->enabled());
  EXPECT_FALSE(glow->isPlaying());
  EXPECT_EQ(line->GetPosition(1), end);
}

class ConfettiTest : public ::testing::Test {
 protected:
  host::ParticleSystem& Effect(const char* name) { return world.Create(name).AddComponent<host::ParticleSystem>(); }
  HeadlessScene world;
};

TEST_F(ConfettiTest, PlaysEveryEffectOnAWinAndNothingOnALoss) {
  host::ParticleSystem& a = Effect("A");
  host::ParticleSystem& b = Effect("B");
  host::GameObject& object = world.Create("Confetti");
  Confetti& confetti = object.AddComponent<Confetti>();
  confetti.particles = {&a, &b};
  // The loss is published first, because after the win both effects are playing and a wrong start
  // on a loss could not be seen.
  Level::finishState.Publish(false);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_FALSE(b.isPlaying());
  Level::finishState.Publish(true);
  EXPECT_TRUE(a.isPlaying());
  EXPECT_TRUE(b.isPlaying());
}

TEST_F(ConfettiTest, AnEmptyListAndADestroyedConfettiPlayNothing) {
  host::ParticleSystem& a = Effect("A");
  world.Create("Empty").AddComponent<Confetti>();
  host::GameObject& gone = world.Create("Gone");
  // The effect is an object of its own and outlives the Confetti, so a subscription left behind
  // would show up as this effect playing.
  gone.AddComponent<Confetti>().particles = {&a};
  host::Destroy(gone);
  world.Step();
  Level::finishState.Publish(true);
  EXPECT_FALSE(a.isPlaying());
}

}  // namespace
