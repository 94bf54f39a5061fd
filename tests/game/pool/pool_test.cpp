// Pool: hand-out by kind, the state of what it hands out, single and full returns, effects
// coming back on their own, and no allocation in a hand-out or a return outside growth.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <set>

#include "game/flow/level.h"
#include "game/player/body.h"
#include "game/pool/pool.h"
#include "game/ui/lose_screen.h"
#include "game/ui/win_screen.h"
#include "game/weapons/laser.h"
#include "game/weapons/projectile.h"
#include "game/weapons/tnt.h"
#include "host/fx/trail_renderer.h"
#include "host/math/rotation.h"
#include "tests/support/combat_world.h"

namespace {
// Goes up by one for each global new made while gCounting is set. Frees are not counted.
std::atomic<long> gAllocations{0};
bool gCounting = false;
}  // namespace

// Out of line, so the compiler never pairs an inlined free with the new it cannot see into.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (gCounting) ++gAllocations;
  // malloc may return null for size 0, but new must return a usable pointer, so at least one byte
  // is requested.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted exactly once.
[[gnu::noinline]] void* operator new[](std::size_t size) { return ::operator new(size); }
// Memory from the replaced new comes from malloc, so every form of delete here has to end in free.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using test_support::CombatWorld;
using test_support::PoolCounts;

// Away from the origin on each axis, so an object still standing here cannot be mistaken for a
// stored one.
const host::Vec3 kAt(1.0f, 2.0f, 3.0f);

TEST(Pool, TwoRequestsHandOutTwoObjectsAndTheLastReturnedComesNext) {
  CombatWorld w;
  Pool& pool = w.pool();
  Projectile* a = pool.GetBullet(EProjType::Rocket, kAt, 1, kAt + host::Vec3(0, 0, 5));
  Projectile* b = pool.GetBullet(EProjType::Rocket, kAt, 1, kAt + host::Vec3(0, 0, 5));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->eProjType, EProjType::Rocket);
  EXPECT_EQ(pool.activeBullets.size(), 2u);
  pool.ReturnBullet(a, EProjType::Rocket);
  EXPECT_EQ(pool.activeBullets.size(), 1u);
  // b is still out, so a is the item returned last and sits on top of the store.
  EXPECT_EQ(pool.GetBullet(EProjType::Rocket, kAt, 1, kAt), a);
}

TEST(Pool, KindsWithoutAStoreHandOutNothingAndChangeNoMap) {
  CombatWorld w;
  Pool& pool = w.pool();
  // A value for which the pool has no store.
  const auto noKind = static_cast<EProjType>(9);
  EXPECT_EQ(pool.GetBullet(noKind, kAt, 1, kAt), nullptr);
  EXPECT_EQ(pool.GetParticle(static_cast<EParticleTypes>(9), kAt), nullptr);
  EXPECT_TRUE(pool.activeBullets.empty());
  EXPECT_TRUE(pool.activeParticles.empty());
  // A single return under a kind without a store leaves the projectile out and listed.
  Projectile* p = pool.GetBullet(EProjType::Bullet, kAt, 1, kAt);
  // The kind passed in picks the store, not the projectile's own kind: p came from the Bullet
  // store, yet it is not taken back.
  pool.ReturnBullet(p, noKind);
  EXPECT_TRUE(p->gameObject().activeSelf());
  EXPECT_EQ(pool.activeBullets.size(), 1u);
}

TEST(Pool, AProjectileCarriesTheDamageFacesThePointAndHasAFreshTrail) {
  CombatWorld w;
  // The target lies 3 along x from the start, so the projectile has to face (1, 0, 0).
  Projectile* p = w.pool().GetBullet(EProjType::Grenade, kAt, 4, kAt + host::Vec3(3.0f, 0.0f, 0.0f));
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->_damage, 4.0f);
  EXPECT_NEAR(glm::length(p->node().forward() - host::Vec3(1, 0, 0)), 0.0f, 1e-5f);
  host::TrailRenderer& trail = *p->trailRenderer;
  EXPECT_TRUE(trail.enabled());
  EXPECT_FLOAT_EQ(trail.time, 0.3f);
  // No points yet, so nothing from an earlier flight is drawn; the frames below start adding them.
  EXPECT_EQ(trail.pointCount(), 0);
  w.Step(3);
  EXPECT_GT(trail.pointCount(), 0);
  w.pool().ReturnBullet(p, EProjType::Grenade);
  EXPECT_FALSE(trail.enabled());
  EXPECT_FLOAT_EQ(trail.time, 0.0f);
}

TEST(Pool, AShotComesFromTheOneLaserStoreAtAnyLevel) {
  CombatWorld w;
  Pool& pool = w.pool();
  std::set<Laser*> seen;
  // No shot is returned between requests, so four levels must give four different objects.
  for (int level : {0, 1, 2, 5}) {
    Laser* shot = pool.GetLaser(kAt, nullptr, level);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->level(), level);
    seen.insert(shot);
  }
  EXPECT_EQ(seen.size(), 4u);
  // The level is only passed on to the shot. It does not select a store, so even level 5 is
  // served.
  EXPECT_EQ(pool.laserTypes.size(), 1u);
  EXPECT_EQ(pool.activeLasers.size(), 4u);
}

TEST(Pool, AFullReturnEmptiesEveryMapAndLeavesEverythingStoredAndStill) {
  CombatWorld w;
  Pool& pool = w.pool();
  for (int i = 0; i < 4; ++i) {
    pool.GetBullet(static_cast<EProjType>(i), kAt, 1, kAt + host::Vec3(0, 0, 9));
    pool.GetLaser(kAt, nullptr, 0);
    pool.GetParticle(static_cast<EParticleTypes>(i), kAt);
  }
  // Lets the shots fly off first, so that being at the origin afterwards is the work of the
  // return.
  w.Step(2);
  // Stored and handed-out objects are both children of the pool, so this is the number that must
  // be found at the origin after a full return.
  const int children = pool.node().childCount();
  Level::loadedLevel.Publish();
  EXPECT_TRUE(pool.activeBullets.empty());
  EXPECT_TRUE(pool.activeLasers.empty());
  EXPECT_TRUE(pool.activeParticles.empty());
  EXPECT_EQ(w.StoredAtOrigin(), children);
  w.Step(10);  // nothing handed back is still updated: all stay at the origin
  EXPECT_EQ(w.StoredAtOrigin(), children);

  pool.GetLaser(kAt, nullptr, 0);
  // A revive triggers the full return as well, not only a newly loaded level.
  Body::revivePlayer.Publish();
  EXPECT_TRUE(pool.activeLasers.empty());
}

TEST(Pool, TheWinAndLoseScreensTakeShotsBackButLeaveEffectsToFinish) {
  for (bool win : {true, false}) {
    CombatWorld w;
    Pool& pool = w.pool();
    host::GameObject& screen = w.world().Create(win ? "Win" : "Lose");
    // Kept inactive until the shots and the effect are out, so that the screen's reaction to being
    // shown happens at SetActive(true) below.
    screen.SetActive(false);
    if (win)
      screen.AddComponent<WinScreen>();
    else
      screen.AddComponent<LoseScreen>();
    pool.GetBullet(EProjType::Bullet, kAt, 1, kAt + host::Vec3(0, 0, 9));
    pool.GetLaser(kAt, nullptr, 0);
    host::ParticleSystem* effect = pool.GetParticle(EParticleTypes::moneyExplosion, kAt);
    screen.SetActive(true);
    EXPECT_TRUE(pool.activeBullets.empty()) << win;
    EXPECT_TRUE(pool.activeLasers.empty()) << win;
    EXPECT_TRUE(effect->isPlaying()) << win;
    EXPECT_EQ(pool.activeParticles.size(), 1u) << win;
    // Just past the effect's duration, which gives it time to end and go back to its store without
    // anyone returning it.
    w.world().RunSeconds(effect->duration + 0.1f);
    EXPECT_FALSE(effect->gameObject().activeSelf()) << win;
    EXPECT_TRUE(pool.activeParticles.empty()) << win;
    EXPECT_EQ(pool.GetParticle(EParticleTypes::moneyExplosion, kAt), effect) << "back on top of its store";
  }
}

TEST(Pool, AFullReturnClearsATntBlastSoTheBoxFliesOutHarmless) {
  CombatWorld w;
  Pool& pool = w.pool();
  // The Box store holds Tnt objects, and the cast gives access to the blast's own members.
  auto* tnt = dynamic_cast<Tnt*>(pool.GetBullet(EProjType::Box, kAt, 1, kAt + host::Vec3(0, 0, 9)));
  ASSERT_NE(tnt, nullptr);
  tnt->Explode();
  EXPECT_TRUE(tnt->exploded);
  EXPECT_TRUE(tnt->explodeRadius->enabled());
  // No frame runs between the explosion and this return, so the blast cannot have ended by itself;
  // only the return can have cleared it.
  Level::loadedLevel.Publish();  // inside the blast's 0.1 s
  EXPECT_FALSE(tnt->exploded);
  EXPECT_FALSE(tnt->explodeRadius->enabled());
  // The box returned last is handed out again, which shows that the very object that exploded
  // comes out with its blast radius off.
  EXPECT_EQ(pool.GetBullet(EProjType::Box, kAt, 1, kAt + host::Vec3(0, 0, 9)), tnt);
  EXPECT_FALSE(tnt->explodeRadius->enabled());
}

TEST(Pool, HandOutAndReturnAllocateNothingOutsideGrowth) {
  // Only one shot, one bullet and one effect are out at a time, so stores of 30 stay far above the
  // level at which they grow.
  CombatWorld w(PoolCounts{30, 30, 30});
  Pool& pool = w.pool();
  // The host's own buffers (dispatch registrations, physics enlistments) fill within a frame
  // and are flushed by it, so each cycle is followed by a frame, counted apart; a first round
  // warms them.
  gAllocations = 0;
  for (int round = 0; round < 2; ++round) {
    // Reset in each round, so the final check sees only the second round's count.
    gAllocations = 0;
    for (int i = 0; i < 20; ++i) {
      // Off in the first round, which only warms the buffers, and on in the second.
      gCounting = round == 1;
      Laser* shot = pool.GetLaser(kAt, nullptr, 1);
      Projectile* bullet = pool.GetBullet(EProjType::Bullet, kAt, 1, kAt + host::Vec3(0, 0, 1));
      host::ParticleSystem* fx = pool.GetParticle(EParticleTypes::laserExplosion, kAt);
      pool.ReturnLaser(shot);
      pool.ReturnBullet(bullet, EProjType::Bullet);
      pool.ReturnParticle(fx, EParticleTypes::laserExplosion);
      // Switched off before the frame, so that only the hand-outs and returns are measured and not
      // what the step allocates.
      gCounting = false;
      w.Step();
    }
  }
  EXPECT_EQ(gAllocations.load(), 0);
}

}  // namespace
