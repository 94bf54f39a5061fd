// Which kills bring a praise phrase, on the main scene's real enemies (head volume, bar,
// gun), the real phrase cards and every real damage path: a body shot, the beam, a TNT's blast
// and a fall bring none; a shot on the head and a block dropped on the head do. One scene for
// the whole table, each kind on an enemy of its own, the phrases' timing let run out between.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/level_file.h"
#include "content/main_scene.h"
#include "game/enemies/enemy.h"
#include "game/flow/scene_controller.h"
#include "game/objects/block.h"
#include "game/player/armor.h"
#include "game/pool/pool.h"
#include "game/ui/praise_controller.h"
#include "game/ui/ui_manager.h"
#include "game/weapons/guns.h"
#include "game/weapons/laser.h"
#include "game/weapons/tnt.h"
#include "host/core/game_object.h"
#include "host/input/input.h"
#include "host/physics/collider.h"
#include "host/physics/physics_world.h"
#include "host/physics/rigidbody.h"
#include "host/platform/preferences.h"
#include "host/ui/image.h"
#include "tests/support/channel_log.h"
#include "tests/support/tower_level.h"

namespace {

using host::Vec3;
using nlohmann::json;

// The orbit starts at (0, 1, -10), so the untouched aim runs down the z axis and meets the
// "beam" enemy's chest; the others stand out of its way. The "fall" enemy stands on a tower
// beyond the ground's edge, whose lowest block is knocked out.
json KindsEnemies() {
  const json quiet = {{"delayBetweenFirstShot", 60}};
  auto enemy = [&](const char* id, Vec3 at, float health) {
    return json{{"id", id}, {"position", {at.x, at.y, at.z}}, {"healthPoints", health}, {"gun", quiet}};
  };
  return json::array({enemy("body", {-5, 0, 0}, 1), enemy("blast", {5, 0, 0}, 3), enemy("fall", {9.5, 4, 5}, 1000),
                      enemy("beam", {0, 0, -3.2f}, 2), enemy("head", {-5, 0, 5}, 1),
                      enemy("crushed", {5, 0, 5}, 1000)});
}

class PraiseKinds : public test_support::TowerPlay {
 protected:
  void SetUp() override {
    StartTower(KindsEnemies());
    if (HasFatalFailure()) return;
    praise_ = main_.ui()->gameObject().GetComponentInChildren<PraiseController>(true);
    ASSERT_NE(praise_, nullptr);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  /// A laser shot of the player's guns from `from` towards `to`.
  void Shoot(Vec3 from, Vec3 to) {
    Laser* shot = main_.pool()->GetLaser(from, main_.guns().guns.Get(), 0);
    ASSERT_NE(shot, nullptr);
    shot->node().LookAt(to);
  }
  int EnabledPhrases() const {
    int n = 0;
    for (auto* tier : {&praise_->lowTierPhrases, &praise_->midTierPhrases, &praise_->highTierPhrases})
      for (const auto& image : *tier) n += image->enabled() ? 1 : 0;
    return n;
  }

  PraiseController* praise_ = nullptr;
};

TEST_F(PraiseKinds, BodyShotsTheBeamBlastsAndFallsBringNoPhraseHeadshotsAndBlocksOnTheHeadDo) {
  struct Kind {
    const char* enemy;
    std::function<void()> kill;
    const char* praise;  // the praise channel's publications; "" for none
    const char* tier;    // the tier's first card's name; "" for no phrase
  };
  const std::vector<Kind> kinds{
      {"body",
       [&] {
         Shoot({-5, 0.9f, -2}, {-5, 0.9f, 0});
       },
       "", ""},
      {"blast",
       [&] {
         auto* tnt = dynamic_cast<Tnt*>(main_.pool()->GetBullet(EProjType::Box, {5, 1, -0.8f}, 1, {0, 0, 1}));
         ASSERT_NE(tnt, nullptr);
         tnt->Explode();
       },
       "", ""},
      {"fall",
       [&] {
         std::vector<Block*> blocks;
         main_.sceneController()->currentLevel()->gameObject().GetComponentsInChildren(blocks, true);
         for (Block* b : blocks)
           if (b->gameObject().name() == "t0") b->DropThisBlock();
       },
       "", ""},
      // Beam mode (six parts' worth of upgrades), and the finger held on the middle of the
      // screen: the guns turn the beam down the aim onto the enemy in front.
      {"beam",
       [&] {
         for (int i = 0; i < 6; ++i) main_.player().armor->upgraded.Publish();
         ASSERT_TRUE(main_.guns().guns->beamMode());
         host::Input::FeedPointer({270.0f, 480.0f}, true);
       },
       "", ""},
      // Level with the head, from the front: the body's box ends at the shoulders, so the
      // head volume takes the shot.
      {"head",
       [&] {
         Shoot({-5, 1.65f, 3}, {-5, 1.65f, 5});
       },
       "[false]", "Low"},
      {"crushed",
       [&] {
         host::GameObject& rock = scene_.CreateObject("Rock");
         rock.node().SetPosition({5, 4.5f, 5});
         host::Rigidbody& body = rock.AddComponent<host::Rigidbody>();
         rock.AddComponent<host::BoxCollider>().SetSize(Vec3(0.6f));
         Block& block = rock.AddComponent<Block>();
         block.rigidbody = &body;
         block.DropThisBlock();
       },
       "[true]", "Mid"},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.enemy);
    Enemy& enemy = Named(k.enemy);
    test_support::ChannelLog log;
    k.kill();
    for (int frame = 0; frame < 300 && !enemy.isDead(); ++frame) Seconds(1.0 / 60.0);
    ASSERT_TRUE(enemy.isDead()) << enemy.healthPoints << " at " << enemy.node().position().x << ","
                                << enemy.node().position().y << "," << enemy.node().position().z;
    Seconds(0.5);  // past the 0.3 s of gathering
    std::string praise;
    for (const std::string& line : log.Lines("PraiseController::isBoxDeath")) praise += line.substr(line.find('['));
    EXPECT_EQ(praise, k.praise);
    const std::string tier = k.tier;
    if (tier.empty()) {
      EXPECT_FALSE(praise_->gathering() || praise_->showing() || praise_->pausing());
      EXPECT_EQ(EnabledPhrases(), 0);
    } else {
      ASSERT_NE(praise_->shown(), nullptr);
      EXPECT_EQ(praise_->shown()->gameObject().name().substr(0, tier.size()), tier);
      EXPECT_EQ(EnabledPhrases(), 1);
      Seconds(4.5);  // the phrase and the pause after it
      EXPECT_FALSE(praise_->pausing());
    }
    host::Input::FeedPointer({270.0f, 480.0f}, false);
    Seconds(0.1);
  }
}

}  // namespace
