// Enemies that stand and turn towards an orbiting player rest in the physics world, as
// anything at rest does, and nothing of play changes for it: a laser on the head of a resting
// enemy is a headshot, and a resting enemy on a tower falls to its death when the tower's
// lowest block is knocked out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/buttons.h"
#include "content/level_file.h"
#include "content/main_scene.h"
#include "game/enemies/enemy.h"
#include "game/flow/scene_controller.h"
#include "game/objects/block.h"
#include "game/pool/pool.h"
#include "game/weapons/guns.h"
#include "game/weapons/laser.h"
#include "host/core/game_object.h"
#include "host/input/input.h"
#include "host/physics/physics_world.h"
#include "host/physics/rigidbody.h"
#include "host/platform/preferences.h"
#include "tests/support/channel_log.h"
#include "tests/support/tower_level.h"

namespace {

using host::Vec3;
using nlohmann::json;

// "lookout" on the tower, "sentry" on the ground; neither fires.
json Enemies() {
  const json quiet = {{"delayBetweenFirstShot", 60}};
  return {{{"id", "lookout"}, {"position", {9.5, 4, 5}}, {"healthPoints", 1000}, {"gun", quiet}},
          {{"id", "sentry"}, {"position", {-5, 0, 5}}, {"healthPoints", 1}, {"gun", quiet}}};
}

class RestingEnemy : public testing::Test {
 protected:
  void SetUp() override {
    host::Preferences::UseMemory();
    host::PhysicsWorld::Attach(scene_);
    scene_.latchInput = [] { host::Input::Latch(); };
    std::vector<content::LevelError> errors;
    for (int i = 0; i < 3; ++i) {
      const json doc =
          i == 0 ? test_support::TowerLevel(Enemies()) : json{{"levelCenter", {0, i, 0}}, {"enemyCount", 0}};
      auto level = content::ParseLevel(doc.dump(), "tower.json", "0" + std::to_string(i + 1) + "-tower", errors);
      ASSERT_TRUE(level) << (errors.empty() ? "" : errors.front().ToString());
      levels_.push_back(*level);
    }
    main_ = content::MainScene::Build(scene_, levels_);
    Frames(18);
    ASSERT_EQ(main_.Press(*content::FindButton("StartButton")), content::MainScene::PressResult::Pressed);
    Frames(6);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_.Step(1.0f / 60.0f);
  }
  /// Frames with a finger dragging sideways: the player orbits, the enemies turn after it.
  void Orbit(int frames) {
    for (int i = 0; i < frames; ++i) {
      host::Input::FeedPointer({200.0f + static_cast<float>(i % 120), 700.0f}, i % 120 != 119);
      scene_.Step(1.0f / 60.0f);
    }
  }
  Enemy& Named(const std::string& name) {
    std::vector<Enemy*> all;
    main_.sceneController()->currentLevel()->gameObject().GetComponentsInChildren(all, true);
    for (Enemy* e : all)
      if (e->gameObject().name() == name) return *e;
    throw std::runtime_error("no enemy " + name);
  }

  std::vector<content::LevelData> levels_;
  host::Scene scene_;
  content::MainScene main_;
};

TEST_F(RestingEnemy, TurnsAtRestTakesAHeadshotAndFallsWithItsTower) {
  Enemy& lookout = Named("lookout");
  Enemy& sentry = Named("sentry");
  const host::Quat facing = lookout.node().rotation();
  Orbit(240);
  ASSERT_NE(lookout.node().rotation(), facing) << "the player moved round and the enemy turned after it";
  for (Enemy* e : {&lookout, &sentry})
    ASSERT_TRUE(e->GetComponent<host::Rigidbody>()->IsSleeping()) << e->gameObject().name();

  test_support::ChannelLog log;
  Laser* shot = main_.pool()->GetLaser({-5, 1.65f, 3}, main_.guns().guns.Get(), 0);
  ASSERT_NE(shot, nullptr);
  shot->node().LookAt({-5, 1.65f, 5});
  for (int frame = 0; frame < 60 && !sentry.isDead(); ++frame) Orbit(1);
  EXPECT_TRUE(sentry.isDead());
  EXPECT_EQ(log.Lines("PraiseController::isBoxDeath"), std::vector<std::string>{"PraiseController::isBoxDeath[false]"})
      << "the head took it";

  const float top = lookout.node().position().y;
  std::vector<Block*> blocks;
  main_.sceneController()->currentLevel()->gameObject().GetComponentsInChildren(blocks, true);
  for (Block* b : blocks)
    if (b->gameObject().name() == "t0") b->DropThisBlock();
  Frames(2);  // at least one step
  EXPECT_LT(lookout.node().position().y, top) << "it falls as soon as its tower does";
  for (int frame = 0; frame < 300 && !lookout.isDead(); ++frame) Frames(1);
  EXPECT_TRUE(lookout.isDead()) << "a fall of more than 3 units";
}

}  // namespace
