// The shipped level set as a whole: forty or more levels, a boss every fifth, each thing a
// level can hold met in two levels at least, armor enough for the beam from the middle of the
// game on and for breaking blocks wherever they matter, and no two neighbours alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/level_file.h"
#include "content/main_scene.h"
#include "game/enemies/enemy.h"
#include "game/player/armor.h"
#include "game/weapons/guns.h"
#include "host/core/scene.h"
#include "host/platform/preferences.h"

namespace {

using content::LevelData;

bool HasBoss(const LevelData& l) {
  return std::any_of(l.enemies.begin(), l.enemies.end(), [](const auto& e) { return e.isBoss; });
}

bool Fires(const LevelData& l, EProjType kind) {
  return std::any_of(l.enemies.begin(), l.enemies.end(), [kind](const auto& e) { return e.gun.eProjType == kind; });
}

// An enemy stands on a structure with a destroyable block, high enough over it to die of the fall.
bool TowerFalls(const LevelData& l) {
  for (const auto& s : l.structures)
    for (int b : s.blocks) {
      const auto& block = l.blocks[static_cast<std::size_t>(b)];
      if (!block.destroyable) continue;
      for (const auto& e : l.enemies)
        if (std::hypot(e.position.x - block.position.x, e.position.z - block.position.z) < 0.8f &&
            e.position.y - block.position.y > Enemy::kDeadlyFall)
          return true;
    }
  return false;
}

class ShippedSet : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    host::Preferences::UseMemory();
    set_ = new content::LevelSet(content::ReadLevelDir(ORBIT_LEVELS_SOURCE_DIR));
    ASSERT_TRUE(set_->ok());
    // The player's own armor and guns: how many parts of each kind it can wear, and the
    // upgrades that break blocks and that bring the beam.
    host::Scene scene;
    content::MainScene main = content::MainScene::Build(scene, set_->levels);
    for (const ArmorBlock& part : main.player().armor->_armorBlocks) ++slots_[part.UpgradeType];
    const Guns& guns = *main.guns().guns.Get();
    breakAt_ = guns.levelToDestroyBlocks;
    // Each upgrade adds upgradePercent of the starting damage; the beam comes once it doubles.
    beamAt_ = static_cast<int>(std::ceil(1.0f / guns.upgradePercent));
  }
  static void TearDownTestSuite() { delete set_; }

  // Armor parts the player can gain in the level: its loot carried by enemies (loot lying
  // free never flies to the player), no more of a kind than the armor holds.
  static int Upgrades(const LevelData& l) {
    std::map<UpgradeType, int> carried;
    for (const auto& item : l.loot)
      if (item.enemy >= 0) ++carried[item.upgradeType];
    int total = 0;
    for (const auto& [kind, count] : carried) total += std::min(count, slots_[kind]);
    return total;
  }

  static inline content::LevelSet* set_ = nullptr;
  static inline std::map<UpgradeType, int> slots_;
  static inline int breakAt_ = 0;
  static inline int beamAt_ = 0;
};

TEST_F(ShippedSet, FortyLevelsWithABossEveryFifth) {
  const auto& levels = set_->levels;
  ASSERT_GE(levels.size(), 40u);
  for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(HasBoss(levels[i]), (i + 1) % 5 == 0) << levels[i].name;
}

TEST_F(ShippedSet, EveryThingALevelCanHoldIsMetTwiceAtLeast) {
  const std::vector<std::pair<const char*, std::function<bool(const LevelData&)>>> mechanics = {
      {"a tower that falls when its base goes", TowerFalls},
      {"a second tower on the first",
       [](const LevelData& l) {
         return std::any_of(l.structures.begin(), l.structures.end(),
                            [](const auto& s) { return !s.structures.empty(); });
       }},
      {"a destroyable block",
       [](const LevelData& l) {
         return std::any_of(l.blocks.begin(), l.blocks.end(), [](const auto& b) { return b.destroyable; });
       }},
      {"glass", [](const LevelData& l) { return !l.glassPanes.empty(); }},
      {"a hostage and its guard", [](const LevelData& l) { return !l.hostages.empty(); }},
      {"a health pickup", [](const LevelData& l) { return !l.healthPickups.empty(); }},
      {"a TNT thrower", [](const LevelData& l) { return Fires(l, EProjType::Box); }},
      {"bullets", [](const LevelData& l) { return Fires(l, EProjType::Bullet); }},
      {"grenades", [](const LevelData& l) { return Fires(l, EProjType::Grenade); }},
      {"rockets", [](const LevelData& l) { return Fires(l, EProjType::Rocket); }},
      {"the boss", HasBoss},
      {"the beam", [](const LevelData& l) { return Upgrades(l) >= beamAt_; }},
  };
  for (const auto& [name, present] : mechanics) {
    int count = 0;
    for (const auto& level : set_->levels) count += present(level) ? 1 : 0;
    EXPECT_GE(count, 2) << name;
  }
}

TEST_F(ShippedSet, TheBeamFromTheMiddleOnAndBlocksBreakWhereTheyMatter) {
  const auto& levels = set_->levels;
  ASSERT_GE(beamAt_, 1);
  std::size_t firstBeam = levels.size();
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const bool beam = Upgrades(levels[i]) >= beamAt_;
    if (beam && firstBeam == levels.size()) firstBeam = i;
    if (firstBeam < i) {
      EXPECT_TRUE(beam) << levels[i].name << " comes after the beam levels began";
    }
    if (TowerFalls(levels[i])) {
      EXPECT_GE(Upgrades(levels[i]), breakAt_) << levels[i].name << ": its tower never falls";
    }
  }
  EXPECT_GE(firstBeam, levels.size() * 3 / 10);
  EXPECT_LE(firstBeam, levels.size() * 6 / 10);
}

TEST_F(ShippedSet, NoTwoNeighboursLookAlike) {
  const auto& levels = set_->levels;
  for (std::size_t i = 1; i < levels.size(); ++i) {
    const LevelData& a = levels[i - 1];
    const LevelData& b = levels[i];
    EXPECT_NE(a.blockColor, b.blockColor) << b.name;
    // Absent is the game's own look, which a neighbour may not wear either.
    EXPECT_NE(a.groundColor, b.groundColor) << b.name << " has the ground of " << a.name;
    EXPECT_NE(a.skyColor, b.skyColor) << b.name << " has the sky of " << a.name;
    EXPECT_TRUE(a.distanceFromCenter != b.distanceFromCenter || a.rotationLimit != b.rotationLimit ||
                a.heightLimit != b.heightLimit)
        << b.name << " has the orbit of " << a.name;
  }
}

}  // namespace
