// Projectiles and TNT: flight, what they pass through and end on, the player's damage, one
// blast however often set off, the level's edge by horizontal distance, and blast damage.
#include <gtest/gtest.h>

#include "game/pool/pool.h"
#include "game/shared/layers.h"
#include "game/ui/ui_manager.h"
#include "game/weapons/gun.h"
#include "game/weapons/projectile.h"
#include "game/weapons/tnt.h"
#include "host/physics/collider.h"
#include "host/platform/haptics.h"
#include "tests/support/combat_world.h"

namespace {

using test_support::CombatWorld;

// Counts the effects of one kind among those active now. An effect that is no longer active is not
// counted, so the checks come soon after the event that made it.
int Out(Pool& pool, EParticleTypes kind) {
  int n = 0;
  for (const auto& e : pool.activeParticles.entries()) n += e.value == kind;
  return n;
}

TEST(Projectile, AZeroDirectionStaysPutAndEndsWhenItsLifetimeRunsOut) {
  CombatWorld w;
  const host::Vec3 at(2.0f, 1.0f, 2.0f);
  // Start and target are the same point, so the difference between them is zero. Normalising it as
  // it stands would give NaN, and then neither the direction nor the position check could pass.
  Projectile* p = w.pool().GetBullet(EProjType::Bullet, at, 1, at);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->direction(), host::Vec3(0.0f));
  // Stops 0.1 s short of the lifetime, while the projectile must still be out. The 0.2 s below
  // then carry it about 0.1 s past the end.
  w.world().RunSeconds(p->startLifetime - 0.1f);
  EXPECT_EQ(p->node().position(), at);
  EXPECT_TRUE(p->gameObject().activeSelf());
  w.world().RunSeconds(0.2);
  EXPECT_FALSE(p->gameObject().activeSelf());
  EXPECT_EQ(Out(w.pool(), EParticleTypes::bulletExplosion), 1);
}

TEST(Projectile, FliesThroughAnEnemyItsGunAndHeadAndEndsOnTheFirstBlock) {
  CombatWorld w;
  Enemy& enemy = w.MakeEnemy({0.0f, 0.0f, 2.0f});
  host::GameObject& gun = w.world().Create("Gun");
  gun.node().SetPosition({0.0f, 1.0f, 3.0f});
  gun.AddComponent<host::BoxCollider>().SetSize(host::Vec3(0.6f));
  // The Gun component sits on the same object as a solid box collider in the flight path, so the
  // bullet has to tell it from a block, which would stop it.
  gun.AddComponent<Gun>();
  host::GameObject& head = w.world().Create("Head");
  head.SetLayer(game::layers::kEnemy);
  head.node().SetPosition({0.0f, 1.0f, 4.0f});
  // The head is only a trigger on the enemy layer, with no Enemy component on it.
  head.AddComponent<host::SphereCollider>().SetTrigger(true);
  w.MakeBlock({0.0f, 1.0f, 6.0f}, host::Vec3(1.0f));
  // A second block behind the first. A bullet that carried on after its first hit would leave a
  // second impact, or one near z 8.
  w.MakeBlock({0.0f, 1.0f, 8.0f}, host::Vec3(1.0f));

  Projectile* p = w.pool().GetBullet(EProjType::Bullet, {0.0f, 1.0f, 0.0f}, 1, {0.0f, 1.0f, 20.0f});
  w.Step(60);
  EXPECT_FALSE(p->gameObject().activeSelf());
  ASSERT_EQ(Out(w.pool(), EParticleTypes::bulletExplosion), 1);
  const host::Vec3 impact = w.pool().activeParticles.entries().front().key->node().position();
  // The block is centred at z 6 and 1 deep, so its near face is at 5.5. The bullet's centre stops
  // a little before that, and the tolerance also covers the distance flown in a frame.
  EXPECT_NEAR(impact.z, 5.4f, 0.3f) << "ends at the first block's face";
  EXPECT_FLOAT_EQ(enemy.healthPoints, 10.0f);
}

TEST(Projectile, ReachingThePlayerDealsItsDamageOnceAndEnds) {
  for (bool vibro : {true, false}) {
    CombatWorld w;
    // This setting is static and outlives each world, so every pass sets it explicitly.
    UIManager::vibroEnabled = vibro;
    // The haptics record is static too. Without clearing it, the pulse from the first pass would
    // still be counted in the second, where none is expected.
    host::Haptics::ClearRecord();
    w.MakePlayer({0.0f, 0.0f, 3.0f});
    Projectile* p = w.pool().GetBullet(EProjType::Rocket, {0.0f, 1.0f, 0.0f}, 2, {0.0f, 1.0f, 3.0f});
    w.Step(60);
    EXPECT_FALSE(p->gameObject().activeSelf()) << vibro;
    // The whole list is compared, so a second hit would fail even with the right amount. The 2 is
    // the damage passed to GetBullet.
    EXPECT_EQ(w.probe().damage, std::vector<float>{2.0f}) << vibro;
    EXPECT_EQ(host::Haptics::record().count(host::HapticPulse::LightLong), vibro ? 1 : 0);
  }
}

TEST(Tnt, BlowsUpOnceHoweverOftenItIsSetOffInItsBlast) {
  CombatWorld w;
  w.MakePlayer({0.0f, 0.0f, 1.0f});
  auto* tnt = dynamic_cast<Tnt*>(w.pool().GetBullet(EProjType::Box, {0.0f, 1.0f, 0.0f}, 1, {0.0f, 1.0f, 1.0f}));
  ASSERT_NE(tnt, nullptr);
  tnt->Explode();
  tnt->Explode();
  // Three frames, about 0.05 s, keep it inside its blast, so the third Explode call meets a TNT
  // that is set off but not yet back in the pool.
  w.Step(3);  // it touches the player meanwhile
  tnt->Explode();
  EXPECT_EQ(Out(w.pool(), EParticleTypes::tntExplolosion), 1);
  // The ordinary impact belongs to the end of the TNT, not to the blast, so it must be absent here
  // and present once after the 0.12 s below.
  EXPECT_EQ(Out(w.pool(), EParticleTypes::bulletExplosion), 0);
  w.world().RunSeconds(0.12);
  EXPECT_FALSE(tnt->gameObject().activeSelf());
  EXPECT_EQ(Out(w.pool(), EParticleTypes::tntExplolosion), 1);
  EXPECT_EQ(Out(w.pool(), EParticleTypes::bulletExplosion), 1);
  EXPECT_EQ(w.probe().damage, std::vector<float>{3.0f}) << "one blast, one hit";
  // The flag is cleared on the way back to the pool. Left set, the next hand-out would count as
  // already blown up.
  EXPECT_FALSE(tnt->exploded);
}

TEST(Tnt, BlowsUpAtTheLevelsEdgeByHorizontalDistance) {
  CombatWorld w;
  // High above the ground and flying outwards: only the horizontal distance counts.
  auto* tnt = dynamic_cast<Tnt*>(w.pool().GetBullet(EProjType::Box, {6.0f, 30.0f, 0.0f}, 1, {20.0f, 30.0f, 0.0f}));
  ASSERT_NE(tnt, nullptr);
  tnt->SetLevelCenter(host::Vec3(0.0f), 5.0f);
  // The edge the TNT keeps is 6.5, not the 5 passed in, and the checks below rely on that value.
  EXPECT_FLOAT_EQ(tnt->radius, 6.5f);
  int frames = 0;
  // It starts at x 6, inside the edge. Counting the height of 30 would make the distance about
  // 30.6 from the start and set it off in the first frame, with x still below 6.5.
  while (!tnt->exploded && frames < 30) {
    w.Step();
    ++frames;
  }
  ASSERT_TRUE(tnt->exploded);
  EXPECT_GE(glm::length(host::Vec2(tnt->thisPosition.x, tnt->thisPosition.z)), 6.5f);
  // The overshoot must be less than one frame of flight, 10 / 60 or about 0.17, so the edge has to
  // be checked every frame.
  EXPECT_LT(tnt->thisPosition.x - 6.5f, 10.0f / 60.0f + 1e-4f) << "in the frame it got there";
}

TEST(Tnt, ABlastHurtsThePlayerAndAnEnemyButNotABoss) {
  CombatWorld w;
  w.MakePlayer({1.0f, 0.0f, 0.0f});
  Enemy& enemy = w.MakeEnemy({-1.0f, 0.0f, 0.0f});
  // The last argument marks this enemy as a boss. It has the same 10 health as the other one, so
  // the difference in outcome comes from that flag and not from health.
  Enemy& boss = w.MakeEnemy({0.0f, 0.0f, 1.0f}, 10.0f, true);
  w.Step();
  auto* tnt = dynamic_cast<Tnt*>(w.pool().GetBullet(EProjType::Box, {0.0f, 1.0f, -0.5f}, 1, {0.0f, 1.0f, -0.5f}));
  tnt->Explode();
  w.Step(3);
  EXPECT_EQ(w.probe().damage, std::vector<float>{3.0f});
  // The blast takes 3 from 10, although the TNT was handed out with a damage of 1.
  EXPECT_FLOAT_EQ(enemy.healthPoints, 7.0f);
  EXPECT_FLOAT_EQ(boss.healthPoints, 10.0f);
}

TEST(Tnt, ALifetimeRunOutEndsItWithoutABlast) {
  CombatWorld w;
  // The player stands 40 units off and the edge is set far out below, so neither ends the flight
  // before the lifetime does.
  w.MakePlayer({0.0f, 0.0f, 40.0f});
  auto* tnt = dynamic_cast<Tnt*>(w.pool().GetBullet(EProjType::Box, {0.0f, 1.0f, 0.0f}, 1, {0.0f, 1.0f, 1.0f}));
  tnt->SetLevelCenter(host::Vec3(0.0f), 100.0f);
  w.world().RunSeconds(tnt->startLifetime + 0.2f);
  EXPECT_FALSE(tnt->gameObject().activeSelf());
  EXPECT_EQ(Out(w.pool(), EParticleTypes::tntExplolosion), 0);
  // Running out of time ends it like any projectile, with the plain impact and no blast.
  EXPECT_EQ(Out(w.pool(), EParticleTypes::bulletExplosion), 1);
  EXPECT_TRUE(w.probe().damage.empty());
}

}  // namespace
