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

class RestingEnemy : public test_support::TowerPlay {
 protected:
  void SetUp() override { StartTower(Enemies()); }
  /// Frames with a finger dragging sideways: the player orbits, the enemies turn after it.
  void Orbit(int frames) {
    for (int i = 0; i < frames; ++i) {
      host::Input::FeedPointer({200.0f + static_cast<float>(i % 120), 700.0f}, i % 120 != 119);
      scene_.Step(1.0f / 60.0f);
    }
  }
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
