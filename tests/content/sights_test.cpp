// The laser sights on the player's guns (Laser_VFX): one at each muzzle, drawn from the first
// frame, ending where the guns aim (the point under the aim marker) while play runs, and gone
// for good once DisablePrepare is called, effects stopped.
#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "content/level_file.h"
#include "content/main_scene.h"
#include "game/vfx/laser_vfx.h"
#include "game/weapons/guns.h"
#include "host/core/game_object.h"
#include "host/fx/line_renderer.h"
#include "host/fx/particle_system.h"
#include "host/input/input.h"
#include "host/physics/physics_world.h"
#include "host/platform/preferences.h"

namespace {

using nlohmann::json;

// Builds the main scene over small levels written in the test and follows the player's sights
// through menu, play and shutdown. SetUp attaches physics, parses the levels, builds the scene and
// collects the sights under the guns' object. The test then presses start, compares the ends of
// each line with the muzzle and the guns' target, and switches the sights off while the scene goes
// on stepping.
class Sights : public testing::Test {
 protected:
  void SetUp() override {
    host::Preferences::UseMemory();
    host::PhysicsWorld::Attach(scene_);
    scene_.latchInput = [] { host::Input::Latch(); };
    // A wall across the orbit's view: the aim and both sights end on it.
    const json wall = {{"levelCenter", {0, 1, 0}},
                       {"distanceFromCenter", 10},
                       {"enemyCount", 0},
                       {"blocks",
                        {{{"id", "ground"}, {"position", {0, -0.5, 0}}, {"size", {16, 1, 16}}},
                         {{"id", "wall"}, {"position", {0, 2, -2}}, {"size", {12, 6, 1}}}}}};
    std::vector<content::LevelError> errors;
    // Only the first level, the one played, holds the wall; the other two are bare and differ in
    // the height of their centre. The names run from 01-sights to 03-sights.
    for (int i = 1; i <= 3; ++i) {
      const json doc = i == 1 ? wall : json{{"levelCenter", {0, i, 0}}, {"enemyCount", 0}};
      auto level = content::ParseLevel(doc.dump(), "sights.json", "0" + std::to_string(i) + "-sights", errors);
      ASSERT_TRUE(level) << (errors.empty() ? "" : errors.front().ToString());
      levels_.push_back(*level);
    }
    main_ = content::MainScene::Build(scene_, levels_);
    Guns* guns = main_.guns().guns.Get();
    ASSERT_NE(guns, nullptr);
    // The pointers are borrowed from the scene, and the true takes in inactive objects as well.
    guns->gameObject().GetComponentsInChildren(sights_, true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_.Step(1.0f / 60.0f);
  }

  std::vector<content::LevelData> levels_;
  host::Scene scene_;
  content::MainScene main_;
  std::vector<Laser_VFX*> sights_;
};

TEST_F(Sights, EachGunDrawsItsSightToWhereTheGunsAimAndDisablePrepareTakesItAwayForGood) {
  ASSERT_EQ(sights_.size(), 2u);
  const Guns& guns = *main_.guns().guns;
  for (Laser_VFX* sight : sights_) {
    EXPECT_FLOAT_EQ(sight->MaxLength, Guns::kAimRange);
    EXPECT_TRUE(sight->HitEffect);
  }
  // These frames pass on the menu. Play begins with the press below, and the aim is read 10 frames
  // after it.
  Frames(20);
  ASSERT_EQ(main_.Press(*content::FindButton("StartButton")), content::MainScene::PressResult::Pressed);
  Frames(10);
  const host::Vec3 aimed = guns.actualTarget->position();
  // The wall is centred on z = -2 and is 1 thick, so its faces lie at -2.5 and -1.5; the orbit
  // looks at it from the negative side.
  EXPECT_NEAR(aimed.z, -2.5f, 1e-3f) << "the aim ends on the wall's face";
  for (Laser_VFX* sight : sights_) {
    host::LineRenderer* line = sight->Laser.Get();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->enabled());
    EXPECT_LT(glm::distance(line->GetPosition(0), sight->node().position()), 1e-4f) << "from the muzzle";
    EXPECT_LT(glm::distance(line->GetPosition(1), aimed), 0.02f) << "to the point the guns aim at";
    // Checked with ASSERT because front() on an empty vector is undefined.
    ASSERT_FALSE(sight->Hit.empty());
    EXPECT_TRUE(sight->Hit.front()->isPlaying()) << "the glow at the end, on the wall";
  }

  for (Laser_VFX* sight : sights_) sight->DisablePrepare();
  // Half a second of further play, in which a sight that switched itself on again would show.
  Frames(30);
  for (Laser_VFX* sight : sights_) {
    EXPECT_FALSE(sight->Laser->enabled());
    for (const auto& effect : sight->Effects) EXPECT_FALSE(effect->isPlaying());
  }
}

}  // namespace
