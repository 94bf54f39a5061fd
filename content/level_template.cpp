#include "content/level_template.h"

#include <vector>

#include <glm/common.hpp>

#include "content/detail/build_kit.h"
#include "content/detail/world.h"
#include "content/level/blocks.h"
#include "content/level/enemy.h"
#include "content/level/glass.h"
#include "content/level/hostages.h"
#include "content/level/pickups.h"
#include "game/flow/level.h"
#include "game/objects/block_destroyer.h"
#include "host/physics/collider.h"

namespace content {
namespace {

using detail::Child;
using host::Vec3;

// Inside the aim's reach from anywhere on the orbit.
constexpr float kBackdropRadius = 30.0f;

void AddBackdropAndKillZone(host::Scene& scene, host::GameObject& root, const LevelData& data) {
  // An unseen shell round the level: the aim ray always meets something, so a pickup or a
  // TNT against the open sky can be shot like anything else.
  host::GameObject& backdrop = Child(scene, root, "Backdrop", data.center);
  for (const Vec3& side :
       {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
    host::GameObject& wall = Child(scene, backdrop, "Wall", side * kBackdropRadius);
    wall.node().SetLocalScale(glm::mix(Vec3(2.0f * kBackdropRadius + 2.0f), Vec3(1.0f), glm::abs(side)));
    wall.AddComponent<host::BoxCollider>();
  }
  if (data.killZone) {
    host::GameObject& zone = Child(scene, root, "KillZone", data.killZone->position);
    host::BoxCollider& box = zone.AddComponent<host::BoxCollider>();
    box.SetSize(data.killZone->size);
    box.SetTrigger(true);
    zone.AddComponent<BlockDestroyer>();
  }
}

}  // namespace

host::GameObject& BuildLevelTemplate(host::Scene& scene, const LevelData& data) {
  host::GameObject& root = scene.CreateTemplate(data.name);
  host::GameObject& center = Child(scene, root, kLevelCenterName, data.center);

  BuildBlocks(scene, root, data);
  std::vector<Enemy*> enemies;
  enemies.reserve(data.enemies.size());
  for (const EnemyData& e : data.enemies) enemies.push_back(&BuildEnemy(scene, root, e));
  const std::vector<Killer*> guards = BuildHostages(scene, root, data);
  BuildPickups(scene, root, data, enemies, guards);
  BuildGlass(scene, root, data);
  AddBackdropAndKillZone(scene, root, data);

  root.AddComponent<detail::LevelLook>(data);
  // Components on a template are not created yet: these values are what Awake will see.
  Level& level = root.AddComponent<Level>();
  level.timeBeforeWinScreen = data.timeBeforeWinScreen;
  level.moneyForLevel = data.moneyForLevel;
  level._lootLimit = data.lootLimit;
  level.levelCenter = &center.node();
  level.distanceFromCenter = data.distanceFromCenter;
  level.rotationLimit = data.rotationLimit;
  level.heightLimit = data.heightLimit;
  level.enemyCount = data.enemyCount;
  return root;
}

}  // namespace content
