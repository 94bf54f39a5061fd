// LevelData: what one level file (content/levels/NN-name.json) says, read and checked.
// Plain values only: the level's own fields for `Level`, and the sections that later features
// build into objects (blocks, structures, enemies with guns, loot, health pickups, hostages
// with guards and jump points, glass panes, the kill zone). Cross references between
// sections are kept as indices into the sections, already checked to exist.
// The file format is described in content/levels/README.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/shared/proj_type.h"
#include "game/shared/upgrade_type.h"
#include "host/math/types.h"

namespace content {

struct BlockData {
  std::string id;
  host::Vec3 position{0.0f};
  host::Vec3 size{1.0f};
  host::Vec3 rotation{0.0f};  // Euler degrees (pitch, yaw, roll)
  bool destroyable = false;
};

struct StructureData {
  std::string id;
  std::vector<int> blocks;  // indices into LevelData::blocks
  int blocksToFall = 1;
  std::vector<int> structures;  // indices into LevelData::structures
  int structuresToFall = 1;
};

struct GunData {
  EProjType eProjType = EProjType::Bullet;
  bool isAnimationShooting = false;
  std::uint32_t ignoreWhenAim = 0;  // layer mask
  float range = 300.0f;
  float delayBetweenShots = 0.5f;
  float delayBetweenFirstShot = 0.0f;
  float firstShotSpread = 0.0f;  // up to this much more first delay, drawn at each first sight
  int damage = 1;
  host::Vec3 gunHole{0.0f, 1.2f, 0.5f};      // muzzle, local to the enemy
  host::Vec3 aimPosition{0.0f, 1.5f, 0.0f};  // origin of the sight ray, local to the enemy
};

struct EnemyData {
  std::string id;
  host::Vec3 position{0.0f};
  float yaw = 0.0f;
  bool isBoss = false;
  int reward = 5;
  float healthPoints = 10.0f;
  GunData gun;
};

struct LootData {
  UpgradeType upgradeType = UpgradeType::body;
  int enemy = -1;             // index into enemies, or -1 for an item lying free
  host::Vec3 position{0.0f};  // where a free item lies; unused when carried
  float speed = 7.0f;
};

struct HealthPickupData {
  int enemy = -1;  // owner: index into enemies, or -1
  int guard = -1;  // owner when enemy is -1: index into hostages (its guard)
  float speed = 8.0f;
  float healPower = 1.5f;
};

struct GuardData {
  std::string id;
  host::Vec3 position{0.0f};
  float yaw = 0.0f;
};

struct HostageData {
  std::string id;
  host::Vec3 position{0.0f};
  float yaw = 0.0f;
  host::Vec3 jumpPoint{0.0f};
  float speed = 3.0f;
  int rewardForHostage = 10;
  GuardData guard;
};

struct GlassPaneData {
  host::Vec3 position{0.0f};
  host::Vec3 size{2.0f, 2.0f, 0.1f};
  host::Vec3 rotation{0.0f};
  int shardColumns = 3;
  int shardRows = 3;
};

struct KillZoneData {
  host::Vec3 position{0.0f};
  host::Vec3 size{1.0f};
};

struct LevelData {
  std::string name;  // the file's stem, e.g. "01-outpost"; names the level's root object
  std::string file;  // the path it was read from

  // `Level`'s scene-set fields, with its construction defaults.
  float timeBeforeWinScreen = 1.0f;
  int moneyForLevel = 50;
  int lootLimit = 3;  // `_lootLimit`
  host::Vec3 center{0.0f};
  float distanceFromCenter = 3.0f;
  host::Vec2 rotationLimit{-40.0f, 40.0f};
  host::Vec2 heightLimit{-5.0f, 5.0f};
  int enemyCount = 0;

  host::Color blockColor{0.0f, 46.0f, 76.0f, 1.0f};  // the destroyable blocks' shared tint
  std::vector<BlockData> blocks;
  std::vector<StructureData> structures;
  std::vector<EnemyData> enemies;
  std::vector<LootData> loot;
  std::vector<HealthPickupData> healthPickups;
  std::vector<HostageData> hostages;
  std::vector<GlassPaneData> glassPanes;
  std::optional<KillZoneData> killZone;

  // The level's look; absent, the game's own colours.
  std::optional<host::Color> groundColor;   // plain blocks in no structure (the ground)
  std::optional<host::Color> skyColor;      // the sky overhead
  std::optional<host::Color> horizonColor;  // the sky at the horizon, and the haze
};

}  // namespace content
