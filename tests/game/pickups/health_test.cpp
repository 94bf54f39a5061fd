// Health pickups: hidden until the owner dies, then hanging 2.5 above where the owner stood;
// a contact with the body before any shot marks it without flying; a shot sends it to the
// player, where it heals once (a medium pulse unless vibration is off) and goes.
#include <gtest/gtest.h>

#include "game/hostages/killer.h"
#include "game/pickups/health.h"
#include "game/player/controller.h"
#include "game/shared/layers.h"
#include "game/ui/ui_manager.h"
#include "game/weapons/beam.h"
#include "host/fx/line_renderer.h"
#include "host/platform/haptics.h"
#include "tests/support/level_world.h"

namespace {

using host::Vec3;
using World = test_support::LevelWorld;

struct PickupRig {
  World w;
  Enemy* enemy = nullptr;
  Body* body = nullptr;

  /// owner: "enemy", "guard" or "none". The enemy stands at (0, 0, 0); the player at (0, 0, -8).
  explicit PickupRig(const std::string& owner) {
    enemy = &w.combat().MakeEnemy({0, 0, 0}, 5.0f);
    host::GameObject& guard = w.Object("Guard", {0, 0, 0});
    guard.AddComponent<host::BoxCollider>().SetSize({0.6f, 1.6f, 0.6f});
    Killer& killer = guard.AddComponent<Killer>();
    host::GameObject& pickup = w.Object("Pickup", {5, 5, 5});
    pickup.SetLayer(game::layers::kHealth);
    host::SphereCollider& solid = pickup.AddComponent<host::SphereCollider>();
    host::SphereCollider& volume = pickup.AddComponent<host::SphereCollider>();
    volume.SetRadius(0.4f);
    volume.SetTrigger(true);
    Health& health = pickup.AddComponent<Health>();
    health.thisCollider = &solid;
    if (owner == "enemy") health._enemy = enemy;
    if (owner == "guard") health.hostageKiller = &killer;
    w.Play();
    body = &w.combat().MakePlayer({0, 0, -8});
    Controller::sendPlayerTransform.Publish(&body->node());
    host::Haptics::ClearRecord();
  }
  Health& health() { return w.Get<Health>("Pickup"); }
  host::GameObject& pickup() { return w.Live("Pickup"); }
};

TEST(Health, HangsHiddenAboveItsOwnerAndShowsAtItsDeathFacingThePlayer) {
  for (const char* owner : {"enemy", "guard"}) {
    SCOPED_TRACE(owner);
    PickupRig r(owner);
    EXPECT_FALSE(r.pickup().activeSelf());
    EXPECT_EQ(r.pickup().node().position(), Vec3(0, 2.5f, 0));
    EXPECT_FALSE(r.w.Get<host::SphereCollider>("Pickup").enabled()) << "the solid collider is off";
    r.w.Step(5);
    r.enemy->node().SetPosition({3, 0, 0});  // it hangs where the owner stood
    if (std::string(owner) == "enemy")
      r.enemy->LoseHealth(10.0f, false);
    else
      r.w.Get<Killer>("Guard").IsKilled.Publish();
    EXPECT_TRUE(r.pickup().activeSelf());
    EXPECT_EQ(r.pickup().node().position(), Vec3(0, 2.5f, 0));
    const Vec3 toPlayer = glm::normalize(r.body->node().position() - Vec3(0, 2.5f, 0));
    EXPECT_NEAR(glm::dot(r.pickup().node().forward(), toPlayer), 1.0f, 1e-4f);
    r.w.Step(30);
    EXPECT_EQ(r.pickup().node().position(), Vec3(0, 2.5f, 0)) << "it waits for a shot";
  }
}

TEST(Health, WithoutAnOwnerItNeverShows) {
  PickupRig r("none");
  r.enemy->LoseHealth(10.0f, false);
  r.w.Get<Killer>("Guard").IsKilled.Publish();
  r.w.Step(5);
  EXPECT_FALSE(r.pickup().activeSelf());
  EXPECT_TRUE(r.w.Get<host::SphereCollider>("Pickup").enabled()) << "it stopped before switching anything";
}

TEST(Health, TouchedBeforeItIsShotItFliesOnlyWhenShotAndHealsOnce) {
  for (bool vibro : {true, false}) {
    SCOPED_TRACE(vibro ? "vibration on" : "vibration off");
    PickupRig r("enemy");
    UIManager::vibroEnabled = vibro;
    r.enemy->LoseHealth(10.0f, false);
    // The body passes through the hanging pickup, then goes back to its place.
    r.body->node().SetPosition({0, 1.8f, 0});
    r.w.Step(3);
    EXPECT_TRUE(r.health().isPicked());
    r.body->node().SetPosition({0, 0, -8});
    r.w.Step(10);
    EXPECT_EQ(r.pickup().node().position(), Vec3(0, 2.5f, 0)) << "a touch alone starts no flight";
    EXPECT_TRUE(r.w.combat().probe().damage.empty());

    r.w.Shoot({0, 2.5f, -3}, {0, 2.5f, 0}, 10.0f);
    int frames = 0;
    while (r.pickup().activeSelf() && frames < 240) {
      r.w.Step();
      ++frames;
    }
    ASSERT_FALSE(r.pickup().activeSelf()) << "it arrived and healed";
    // 8.4 units at 8 per second, plus the shot's own way there.
    EXPECT_GT(frames, 60);
    EXPECT_EQ(r.w.combat().probe().damage, (std::vector<float>{-1.5f}));
    EXPECT_EQ(host::Haptics::record().count(host::HapticPulse::Medium), vibro ? 1 : 0);
    EXPECT_EQ(host::Haptics::record().total, vibro ? 1 : 0);
    r.w.Step(30);
    EXPECT_EQ(r.w.combat().probe().damage.size(), 1u) << "healed once";
  }
}

// The beam's damage volume sits where its ray stops; a heart hanging in the open, or far in
// front of what the ray stops on, is still taken as the beam passes through it, and one
// behind a wall the ray stops on is not.
TEST(Health, TheBeamPassingThroughAHangingHeartSendsItFlying) {
  struct Case {
    const char* name;
    float blockZ;  // a wall on the beam's line (0: none)
    bool flies;
  };
  for (const Case c : {Case{"nothing behind it", 0.0f, true}, Case{"a wall far behind it", 12.0f, true},
                       Case{"a wall in front of it", -3.0f, false}}) {
    SCOPED_TRACE(c.name);
    PickupRig r("enemy");
    r.enemy->LoseHealth(10.0f, false);  // the heart shows at (0, 2.5, 0)
    if (c.blockZ != 0.0f) {
      host::GameObject& wall = r.w.scene().CreateObject("Wall");
      wall.node().SetPosition({0, 2.5f, c.blockZ});
      wall.AddComponent<host::BoxCollider>().SetSize({4, 4, 0.5f});
    }
    host::GameObject& gun = r.w.scene().CreateObject("BeamGun");
    gun.node().SetPosition({0, 2.5f, -6});  // facing +Z, at the heart
    Beam& beam = gun.AddComponent<Beam>();
    beam.Laser = &gun.AddComponent<host::LineRenderer>();
    beam.MaxLength = 50.0f;
    beam.ignore = game::layers::Bit(game::layers::kHealth);
    beam.pickups = game::layers::Bit(game::layers::kHealth);
    r.w.Step(3);
    EXPECT_EQ(r.health().isFlying(), c.flies);
  }
}

}  // namespace
