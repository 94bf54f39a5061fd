// The combat content: the pool's stores at their default counts, four projectile kinds that
// look apart, the levels' enemies with their guns and loot, and the player's guns wired up.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "content/level_file.h"
#include "content/main_scene.h"
#include "game/enemies/enemy.h"
#include "game/flow/level.h"
#include "game/flow/scene_controller.h"
#include "game/pickups/loot.h"
#include "game/player/animation_controller.h"
#include "game/player/armor.h"
#include "game/player/body.h"
#include "game/pool/pool.h"
#include "game/weapons/gun.h"
#include "game/weapons/guns.h"
#include "game/weapons/laser.h"
#include "game/weapons/projectile.h"
#include "game/weapons/tnt.h"
#include "host/fx/mesh_renderer.h"
#include "host/fx/trail_renderer.h"
#include "host/physics/rigidbody.h"
#include "host/platform/preferences.h"

namespace {

// Builds the whole main scene from the shipped level files before each test, then reads back the
// objects that came out and compares them with fixed counts or with the level data they were built
// from. SetUp fills the members in order: the levels are read first, then the scene is built from
// them into scene_. A failed read ends SetUp early, and the test body is then skipped, so the
// tests can use the level set and the pool without a half-built scene. main_ is declared after
// scene_ and so is destroyed before it.
class CombatContent : public testing::Test {
 protected:
  void SetUp() override {
    host::Preferences::UseMemory();
    levels_ = content::ReadLevelDir(ORBIT_LEVELS_SOURCE_DIR);
    ASSERT_TRUE(levels_.ok());
    main_ = content::MainScene::Build(scene_, levels_.levels);
  }
  content::LevelSet levels_;
  host::Scene scene_;
  content::MainScene main_;
};

TEST_F(CombatContent, ThePoolHoldsEveryStoreAtItsDefaultCount) {
  Pool* pool = main_.pool();
  ASSERT_NE(pool, nullptr);
  // Every test builds a pool of its own, so the shared Instance must point at this one and not at
  // one left from an earlier test.
  EXPECT_EQ(Pool::Instance.Get(), pool);
  ASSERT_EQ(pool->bulletTypes.size(), 4u);
  for (const BulletType& t : pool->bulletTypes) EXPECT_EQ(t.pooledBullets.size(), 600u) << EnumName(t.eProjType);
  ASSERT_EQ(pool->laserTypes.size(), 1u);
  EXPECT_EQ(pool->laserTypes.front().pooledLasers.size(), 600u);
  ASSERT_EQ(pool->particles.size(), 4u);
  for (const ParticleType& t : pool->particles) EXPECT_EQ(t.pooledParticles.size(), 700u) << EnumName(t.EParticle);
  // 2400 bullets, 600 lasers and 2800 particles make 5800 direct children, so an extra or
  // misplaced child fails here even when each store has its count.
  EXPECT_EQ(pool->node().childCount(), 4 * 600 + 600 + 4 * 700);
  // Fatal on purpose in a loop this long: the first active child ends the test instead of adding
  // thousands of failures.
  for (host::Node* child : pool->node().children()) ASSERT_FALSE(child->gameObject().activeSelf());
}

TEST_F(CombatContent, TheFourProjectileKindsLookApart) {
  Pool& pool = *main_.pool();
  // Equal colours collapse in a set, so four entries at the end mean that no two kinds share one;
  // two alike would leave three. Alpha is not compared.
  std::set<std::tuple<float, float, float>> colours, trails;
  for (const BulletType& t : pool.bulletTypes) {
    auto* stored = dynamic_cast<Projectile*>(t.pooledBullets.front().Get());
    ASSERT_NE(stored, nullptr) << EnumName(t.eProjType);
    Projectile& p = *stored;
    EXPECT_EQ(p.eProjType, t.eProjType);
    // Holds both ways: the Box kind must have a Tnt, and the other kinds must not.
    EXPECT_EQ(p.gameObject().GetComponent<Tnt>() != nullptr, t.eProjType == EProjType::Box);
    const host::MeshRenderer* look = p.gameObject().GetComponentInChildren<host::MeshRenderer>(true);
    ASSERT_NE(look, nullptr);
    colours.insert({look->color.x, look->color.y, look->color.z});
    ASSERT_TRUE(p.trailRenderer);
    trails.insert({p.trailRenderer->startColor.x, p.trailRenderer->startColor.y, p.trailRenderer->startColor.z});
  }
  EXPECT_EQ(colours.size(), 4u);
  EXPECT_EQ(trails.size(), 4u);
  auto* laser = dynamic_cast<Laser*>(pool.laserTypes.front().pooledLasers.front().Get());
  ASSERT_NE(laser, nullptr);
  EXPECT_EQ(laser->levels.size(), 7u) << "one visual per guns level to beam mode";
}

TEST_F(CombatContent, TheFirstLevelsEnemiesCarryGunsOfTheirKindsAndTheirLoot) {
  // One frame runs before the current level is asked for; the tests that only look at what Build
  // made do without it.
  scene_.Step(1.0f / 60.0f);
  Level* level = main_.sceneController()->currentLevel();
  ASSERT_NE(level, nullptr);
  std::vector<Enemy*> enemies;
  level->gameObject().GetComponentsInChildren(enemies);
  const content::LevelData& data = levels_.levels.front();
  // Equal sizes make the shared index below valid for both lists, which also have to be in the
  // same order.
  ASSERT_EQ(enemies.size(), data.enemies.size());
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    Enemy& e = *enemies[i];
    EXPECT_EQ(e.gameObject().name(), data.enemies[i].id);
    EXPECT_FLOAT_EQ(e.healthPoints, data.enemies[i].healthPoints);
    EXPECT_NE(e.gameObject().GetComponent<host::Rigidbody>(), nullptr);
    Gun* gun = e.gameObject().GetComponentInChildren<Gun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->enemy.Get(), &e);
    EXPECT_EQ(gun->eProjType, data.enemies[i].gun.eProjType);
    EXPECT_FLOAT_EQ(gun->delayBetweenShots, data.enemies[i].gun.delayBetweenShots);
  }
  std::vector<Loot*> loot;
  // Loot is inactive while carried, so this search passes true, unlike the one for enemies.
  level->gameObject().GetComponentsInChildren(loot, true);
  ASSERT_EQ(loot.size(), data.loot.size());
  for (std::size_t i = 0; i < loot.size(); ++i) {
    EXPECT_EQ(loot[i]->upgradeType, data.loot[i].upgradeType);
    // The file names a carrier by its index among the level's enemies: a 2 there must give the
    // third enemy found above.
    EXPECT_EQ(loot[i]->_enemy.Get(), enemies[static_cast<std::size_t>(data.loot[i].enemy)]);
    EXPECT_FALSE(loot[i]->gameObject().activeSelf()) << "carried, hidden until the drop";
  }
}

TEST_F(CombatContent, ThePlayersGunsAreWiredToTheRig) {
  Guns* guns = main_.guns().guns.Get();
  ASSERT_NE(guns, nullptr);
  EXPECT_EQ(&guns->gameObject(), &main_.player().body->gameObject());
  EXPECT_TRUE(guns->leftGun && guns->rightGun && guns->target && guns->actualTarget && guns->camera && guns->beam);
  EXPECT_EQ(guns->armor.Get(), main_.player().armor.Get());
  EXPECT_FALSE(guns->beam->activeSelf());
  // The signs catch left and right being swapped, which the checks for set references would let
  // through.
  EXPECT_LT(guns->leftGun->localPosition().x, 0.0f);
  EXPECT_GT(guns->rightGun->localPosition().x, 0.0f);
  EXPECT_TRUE(main_.guns().animation);
}

}  // namespace
