// A small level for content tests: a 16 x 16 ground, and one tower of four blocks ("t0" at the
// bottom to "t3") beyond the ground's edge, so that whatever stands on it falls far when it goes.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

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

}  // namespace test_support
