// Feedback that only shows: an enemy's hit flash, the player's hurt vignette and the view's
// shake at a nearby blast. Each comes and goes on its own, and none reaches a rule.
#include <cmath>

#include <gtest/gtest.h>

#include "game/enemies/enemy.h"
#include "game/player/body.h"
#include "game/ui/hurt_vignette.h"
#include "game/vfx/camera_shake.h"
#include "game/vfx/hit_flash.h"
#include "game/weapons/explosion.h"
#include "host/fx/camera.h"
#include "host/fx/mesh_renderer.h"
#include "host/ui/image.h"
#include "tests/support/combat_world.h"

namespace {

using host::Vec3;
using test_support::CombatWorld;

TEST(HitFlash, AnEnemyHitFlashesTowardWhiteAndGetsItsColourBack) {
  CombatWorld w;
  Enemy& enemy = w.MakeEnemy(Vec3(0.0f), 10.0f);
  const host::Color own(0.8f, 0.1f, 0.1f, 1.0f);
  // The renderer sits on a child of the enemy, while HitFlash goes on the enemy's own object, so
  // the flash has to reach down the hierarchy.
  host::MeshRenderer& body =
      w.world().Create("Body", &enemy.node()).AddComponent<host::MeshRenderer>(host::MeshShape::Box, own);
  enemy.gameObject().AddComponent<HitFlash>().enemy = &enemy;
  w.Step(2);  // started: the first health is the full one, no flash
  EXPECT_EQ(body.color, own);
  enemy.LoseHealth(1.0f, false);
  // Green is the telling channel: it starts at 0.1 and must pass 0.5, while red at 0.8 has little
  // room left toward white.
  EXPECT_GT(body.color.y, own.y + 0.4f) << "toward white";
  EXPECT_EQ(body.color.w, own.w);
  EXPECT_GT(enemy.healthPoints, 8.9f) << "the flash is no damage";
  w.world().RunSeconds(0.2);
  EXPECT_EQ(body.color, own);
}

TEST(HurtVignette, AHitGlowsRedAtTheEdgesAndFades) {
  CombatWorld w;
  host::GameObject& object = w.world().Create("Vignette");
  host::Image& band = w.world().Create("Band", &object.node()).AddComponent<host::Image>(host::Color(1, 0, 0, 0));
  // One band drawn as three stacked ones of 0.2 would be: 1 - 0.8^3.
  host::Image& deep = w.world().Create("Deep", &object.node()).AddComponent<host::Image>(host::Color(1, 0, 0, 0));
  // The object stays inactive until both bands are listed, so the component does not start with an
  // incomplete list.
  object.SetActive(false);
  HurtVignette& vignette = object.AddComponent<HurtVignette>();
  vignette.bands.push_back({&band, 0.5f});
  vignette.bands.push_back({&deep, 0.2f, 3});
  object.SetActive(true);
  w.Step();
  EXPECT_FALSE(band.enabled());
  // The first health value has nothing to be compared with and the second is a rise, so neither
  // lights the bands.
  Body::sendPlayerHP.Publish(10.0f);
  Body::sendPlayerHP.Publish(12.0f);  // a heal
  EXPECT_FALSE(band.enabled());
  Body::sendPlayerHP.Publish(12.0f);
  Body::sendPlayerHP.Publish(9.0f);  // a hit
  EXPECT_TRUE(band.enabled());
  EXPECT_FLOAT_EQ(band.color.w, 0.5f);
  // Three layers of 0.2 give 1 - 0.8 x 0.8 x 0.8 = 0.488.
  EXPECT_NEAR(deep.color.w, 0.488f, 1e-5f);
  w.world().RunSeconds(0.2);
  EXPECT_GT(band.color.w, 0.0f);
  EXPECT_LT(band.color.w, 0.5f);
  const float fading = band.color.w / 0.5f;  // the strength left
  // The fade scales a single layer before the stacking. At half strength that gives 1 - 0.9^3 =
  // 0.271, not half of 0.488.
  EXPECT_NEAR(deep.color.w, 1.0f - std::pow(1.0f - 0.2f * fading, 3.0f), 1e-5f);
  w.world().RunSeconds(0.4);
  // A faded band is switched off, not merely left transparent.
  EXPECT_FALSE(band.enabled());
  EXPECT_FALSE(deep.enabled());
}

TEST(CameraShake, ABlastNearTheCameraShakesTheDrawnViewOnlyAndAFarOneDoesNot) {
  CombatWorld w;
  host::GameObject& eye = w.world().Create("Camera");
  eye.node().SetPosition(Vec3(0.0f, 2.0f, -10.0f));
  host::Camera& camera = eye.AddComponent<host::Camera>();
  eye.AddComponent<CameraShake>().camera = &camera;

  host::GameObject& far = w.world().Create("FarBlast");
  // This blast is about 40 away from the camera, while the near one below is at distance 3: the
  // square root of 1 + 4 + 4.
  far.node().SetPosition(Vec3(0.0f, 0.0f, 30.0f));
  far.SetActive(false);
  far.AddComponent<Explosion>();
  far.SetActive(true);
  w.Step(3);
  EXPECT_EQ(camera.viewShake, Vec3(0.0f));

  host::GameObject& near = w.world().Create("NearBlast");
  near.node().SetPosition(Vec3(1.0f, 0.0f, -8.0f));
  near.SetActive(false);
  near.AddComponent<Explosion>();
  near.SetActive(true);
  w.Step(3);
  // The shake is kept in viewShake, apart from the node's position, so code that reads the
  // camera's place is not disturbed.
  EXPECT_GT(glm::length(camera.viewShake), 0.01f);
  EXPECT_EQ(eye.node().position(), Vec3(0.0f, 2.0f, -10.0f)) << "the camera itself stays put";
  w.world().RunSeconds(0.5);
  EXPECT_EQ(camera.viewShake, Vec3(0.0f));
}

}  // namespace
