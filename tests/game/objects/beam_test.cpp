// The beam's line: to the first solid surface or exactly MaxLength, the damage volume and the
// impact effect moved to the point hit, the effects played and stopped, the texture scale one
// frame behind the length, the line switched on once, ignored layers passed through.
#include <gtest/gtest.h>

#include "game/weapons/beam.h"
#include "host/fx/line_renderer.h"
#include "host/fx/particle_system.h"
#include "host/physics/physics.h"
#include "tests/support/level_world.h"

namespace {

using host::Vec2;
using host::Vec3;
using World = test_support::LevelWorld;

struct BeamRig {
  World w;
  Beam* beam = nullptr;
  host::LineRenderer* line = nullptr;
  host::ParticleSystem* glow = nullptr;
  host::Node* damage = nullptr;
  host::Node* impact = nullptr;

  /// A beam at the origin looking along +Z with a wall (a solid box, no body) at z = 5 and a
  /// pane on layer 7 at z = 3 that the beam ignores.
  BeamRig() {
    host::GameObject& wall = w.Object("Wall", {0, 0, 5});
    wall.AddComponent<host::BoxCollider>();
    host::GameObject& pane = w.Object("Pane", {0, 0, 3});
    pane.SetLayer(7);
    pane.AddComponent<host::BoxCollider>().SetSize({2, 2, 0.1f});
    host::GameObject& go = w.Object("Beam");
    host::GameObject& damageVolume = w.Object("BeamDamage", {0, -50, 0});
    host::GameObject& hitEffect = w.Object("HitEffect");
    auto& ps = hitEffect.AddComponent<host::ParticleSystem>();
    ps.looping = true;
    auto& lr = go.AddComponent<host::LineRenderer>();
    lr.SetEnabled(false);
    // The beam's own components are added last, so Awake/OnEnable find the rest in place.
    Beam& b = go.AddComponent<Beam>();
    b.ignore = host::Physics::LayerBit(7);
    b.MaxLength = 20.0f;
    b.MainTextureLength = 2.0f;
    b.NoiseTextureLength = 0.5f;
    b.HitOffset = 0.1f;
    b.HitEffect = &hitEffect;
    b.beamDamage = &damageVolume.node();
    b.Effects.emplace_back(&ps);
    b.Hit.emplace_back(&ps);
    b.Laser = &lr;
    w.Play();
    beam = &w.Get<Beam>("Beam");
    line = &w.Get<host::LineRenderer>("Beam");
    glow = &w.Get<host::ParticleSystem>("HitEffect");
    damage = &w.Live("BeamDamage").node();
    impact = &w.Live("HitEffect").node();
  }
};

::testing::AssertionResult Near(const Vec3& a, const Vec3& b) {
  if (glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(1e-4f)))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

TEST(Beam, EndsOnTheFirstSolidSurfaceAndStretchesItsTexturesAFrameLate) {
  BeamRig r;
  r.w.Step();
  ASSERT_TRUE(r.line->enabled()) << "the line is switched on at the first frame";
  EXPECT_TRUE(Near(r.line->GetPosition(0), Vec3(0, 0, 0)));
  EXPECT_TRUE(Near(r.line->GetPosition(1), Vec3(0, 0, 4.5f))) << "the wall's face, through the ignored pane";
  EXPECT_TRUE(Near(r.damage->position(), Vec3(0, 0, 4.5f)));
  EXPECT_TRUE(Near(r.impact->position(), Vec3(0, 0, 4.4f))) << "HitOffset along the normal, out of the surface";
  EXPECT_TRUE(Near(r.impact->forward(), Vec3(0, 0, -1)));
  EXPECT_TRUE(r.glow->isPlaying());
  // The scale set in a frame is the length of the frame before: at first the initial (1, 1).
  EXPECT_EQ(r.line->material.GetTextureScale(Beam::MainTex), Vec2(1, 1));
  EXPECT_EQ(r.line->material.GetTextureScale(Beam::Noise), Vec2(1, 1));
  EXPECT_NEAR(r.beam->length().x, 9.0f, 1e-4f);
  r.w.Step();
  EXPECT_NEAR(r.line->material.GetTextureScale(Beam::MainTex).x, 9.0f, 1e-4f);
  EXPECT_NEAR(r.line->material.GetTextureScale(Beam::Noise).x, 2.25f, 1e-4f);
  EXPECT_EQ(r.line->material.GetTextureScale(Beam::MainTex).y, 1.0f);
}

TEST(Beam, WithNothingInFrontItIsExactlyMaxLengthAndTheVolumeStaysBehind) {
  BeamRig r;
  r.w.Step();
  r.w.Live("Wall").SetActive(false);
  r.w.Step();
  EXPECT_TRUE(Near(r.line->GetPosition(1), Vec3(0, 0, 20)));
  EXPECT_TRUE(Near(r.impact->position(), Vec3(0, 0, 20)));
  EXPECT_TRUE(Near(r.damage->position(), Vec3(0, 0, 4.5f))) << "the damage volume stays at its last hit";
  EXPECT_FALSE(r.glow->isPlaying()) << "the Hit effects stop";
  EXPECT_NEAR(r.beam->length().x, 40.0f, 1e-4f);
  EXPECT_NEAR(r.beam->length().z, 10.0f, 1e-4f);
  EXPECT_NEAR(r.line->material.GetTextureScale(Beam::MainTex).x, 9.0f, 1e-4f) << "still last frame's";

  // Turned, the beam follows its forward axis.
  r.w.Live("Beam").node().SetEulerAngles({0, 90, 0});
  r.w.Step();
  EXPECT_TRUE(Near(r.line->GetPosition(1), Vec3(20, 0, 0)));
}

TEST(Beam, SwitchesTheLineOnOnlyOnceAndOnlyRunsWhileShown) {
  BeamRig r;
  r.w.Step();
  r.line->SetEnabled(false);  // something else turns it off: it stays off
  r.w.Step(3);
  EXPECT_FALSE(r.line->enabled());

  r.w.Live("Beam").SetActive(false);  // the guns hide the beam
  r.w.Live("Wall").SetActive(false);
  r.w.Step(2);
  EXPECT_TRUE(Near(r.line->GetPosition(1), Vec3(0, 0, 4.5f))) << "a hidden beam is not updated";
  r.w.Live("Beam").SetActive(true);
  r.w.Step();
  EXPECT_TRUE(Near(r.line->GetPosition(1), Vec3(0, 0, 20)));
}

}  // namespace
