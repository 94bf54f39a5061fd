// A small level for content tests: a 16 x 16 ground, and one tower of four blocks ("t0" at the
// bottom to "t3") beyond the ground's edge, so that whatever stands on it falls far when it goes;
// and a fixture that plays it from the menu as the executable's session does.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/buttons.h"
#include "content/level_file.h"
#include "content/main_scene.h"
#include "game/enemies/enemy.h"
#include "game/flow/scene_controller.h"
#include "host/core/game_object.h"
#include "host/input/input.h"
#include "host/physics/physics_world.h"
#include "host/platform/preferences.h"

namespace test_support {

/// The level's document with the caller's enemies; one of them may stand on the tower's top,
/// at (9.5, 4, 5).
inline nlohmann::json TowerLevel(const nlohmann::json& enemies) {
  nlohmann::json blocks = {{{"id", "ground"}, {"position", {0, -0.5, 0}}, {"size", {16, 1, 16}}}};
  nlohmann::json tower = nlohmann::json::array();
  for (int i = 0; i < 4; ++i) {
    const std::string id = "t" + std::to_string(i);
    blocks.push_back({{"id", id}, {"position", {9.5, 0.5 + i, 5}}});
    tower.push_back(id);
  }
  return {{"levelCenter", {0, 1, 0}}, {"distanceFromCenter", 10},
          {"heightLimit", {0, 2}},    {"enemyCount", enemies.size()},
          {"blocks", blocks},         {"structures", {{{"id", "tower"}, {"blocks", tower}}}},
          {"enemies", enemies},       {"killZone", {{"position", {0, -30, 0}}, {"size", {80, 2, 80}}}}};
}

/// The tower level and two empty ones after it, in a scene with a physics world and the
/// pointer latched each frame; StartTower builds the main scene and presses PLAY.
class TowerPlay : public testing::Test {
 protected:
  void StartTower(const nlohmann::json& enemies) {
    host::Preferences::UseMemory();
    host::PhysicsWorld::Attach(scene_);
    scene_.latchInput = [] { host::Input::Latch(); };
    std::vector<content::LevelError> errors;
    for (int i = 0; i < 3; ++i) {
      const nlohmann::json doc =
          i == 0 ? TowerLevel(enemies) : nlohmann::json{{"levelCenter", {0, i, 0}}, {"enemyCount", 0}};
      auto level = content::ParseLevel(doc.dump(), "tower.json", "0" + std::to_string(i + 1) + "-tower", errors);
      ASSERT_TRUE(level) << (errors.empty() ? "" : errors.front().ToString());
      levels_.push_back(*level);
    }
    main_ = content::MainScene::Build(scene_, levels_);
    Frames(18);  // the level announces itself, the splash overlay goes
    ASSERT_EQ(main_.Press(*content::FindButton("StartButton")), content::MainScene::PressResult::Pressed);
    Frames(6);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_.Step(1.0f / 60.0f);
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

}  // namespace test_support
