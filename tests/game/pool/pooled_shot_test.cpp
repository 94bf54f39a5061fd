// The pool serves any shot kind through PooledShot alone: a kind of the test's own (no weapon)
// is handed its order just after it is out and active, and told it is back once it is inactive,
// singly and by a full return.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/level.h"
#include "game/pool/pool.h"
#include "host/core/game_object.h"
#include "tests/support/headless_scene.h"

namespace {

class LogShot final : public PooledShot {
 public:
  HOST_COMPONENT(LogShot)
  struct Seen {
    ShotOrder order;
    bool active;
    host::Vec3 at;
  };
  std::vector<Seen> handedOut;
  std::vector<bool> takenBackActive;  // the object's state when told
  void OnHandedOut(const ShotOrder& order) override {
    handedOut.push_back({order, gameObject().activeSelf(), node().position()});
  }
  void OnTakenBack() override { takenBackActive.push_back(gameObject().activeSelf()); }
};

struct ShotWorld {
  test_support::HeadlessScene world;
  Pool* pool = nullptr;
  ShotWorld() {
    host::Scene& scene = world.scene();
    auto kind = [&](const char* name) -> LogShot& {
      host::GameObject& root = scene.CreateTemplate(name);
      root.SetActive(false);
      return root.AddComponent<LogShot>();
    };
    host::GameObject& poolTemplate = scene.CreateTemplate("Pool");
    Pool& values = poolTemplate.AddComponent<Pool>();
    values.bullets.emplace_back(&kind("Bolt"));
    values.bulletsShapes.push_back(EProjType::Rocket);
    values.laser = &kind("Ray");
    values.bulletCount = 4;
    values.laserCount = 4;
    pool = scene.Instantiate(poolTemplate).GetComponent<Pool>();
  }
};

TEST(PooledShot, AKindOfAnyClassIsHandedItsOrderOutAndActiveAndToldWhenBackAndInactive) {
  ShotWorld w;
  Pool& pool = *w.pool;
  const host::Vec3 at(1.0f, 2.0f, 3.0f), target(4.0f, 5.0f, 6.0f);
  LogShot* bolt = pool.GetBullet<LogShot>(EProjType::Rocket, at, 7, target);
  ASSERT_NE(bolt, nullptr);
  ASSERT_EQ(bolt->handedOut.size(), 1u);
  EXPECT_TRUE(bolt->handedOut[0].active);
  EXPECT_EQ(bolt->handedOut[0].at, at);
  EXPECT_EQ(bolt->handedOut[0].order.target, target);
  EXPECT_EQ(bolt->handedOut[0].order.damage, 7);
  EXPECT_EQ(pool.GetBullet<LogShot>(EProjType::Bullet, at, 1, target), nullptr) << "no store of that kind";

  LogShot* ray = pool.GetLaser<LogShot>(at, nullptr, 3);
  ASSERT_NE(ray, nullptr);
  ASSERT_EQ(ray->handedOut.size(), 1u);
  EXPECT_TRUE(ray->handedOut[0].active);
  EXPECT_EQ(ray->handedOut[0].order.level, 3);

  pool.ReturnBullet(bolt, EProjType::Rocket);
  EXPECT_EQ(bolt->takenBackActive, (std::vector<bool>{false}));
  EXPECT_TRUE(pool.activeBullets.empty());
  pool.ReturnBullet(bolt, EProjType::Bullet);  // a kind without a store: nothing happens
  EXPECT_EQ(bolt->takenBackActive.size(), 1u);

  LogShot* again = pool.GetBullet<LogShot>(EProjType::Rocket, at, 2, target);
  EXPECT_EQ(again, bolt) << "the one returned last comes next";
  Level::loadedLevel.Publish();  // a full return of everything out
  EXPECT_EQ(bolt->takenBackActive, (std::vector<bool>{false, false}));
  EXPECT_EQ(ray->takenBackActive, (std::vector<bool>{false}));
  EXPECT_TRUE(pool.activeBullets.empty());
  EXPECT_TRUE(pool.activeLasers.empty());
}

}  // namespace
