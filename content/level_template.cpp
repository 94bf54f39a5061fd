#include "content/level_template.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/combatants.h"
#include "content/detail/figures.h"
#include "content/detail/world.h"
#include "content/world_play.h"
#include "game/flow/level.h"
#include "host/fx/mesh_renderer.h"
#include "host/physics/collider.h"

namespace content {
namespace {

using detail::PersonKind;

host::GameObject& Place(host::Scene& scene, host::GameObject& root, std::string name, const host::Vec3& position,
                        float yaw = 0.0f) {
  host::GameObject& object = scene.CreateObject(std::move(name), &root.node());
  object.node().SetLocalPosition(position);
  object.node().SetLocalEulerAngles(host::Vec3(0.0f, yaw, 0.0f));
  return object;
}

// Where an enemy or a guard stands, for the things it carries.
host::Vec3 OwnerPlace(const LevelData& data, int enemy, int guard) {
  if (enemy >= 0) return data.enemies[static_cast<std::size_t>(enemy)].position;
  if (guard >= 0) return data.hostages[static_cast<std::size_t>(guard)].guard.position;
  return host::Vec3(0.0f);
}

// What the sections were built into, in file order, for their behaviour to be added.
struct Built {
  std::vector<host::GameObject*> blocks, hostages, guards, pickups, panes;
  std::vector<Enemy*> enemies;
};

void AddBlocks(host::Scene& scene, host::GameObject& root, const LevelData& data, Built& built) {
  for (std::size_t i = 0; i < data.blocks.size(); ++i) {
    const BlockData& b = data.blocks[i];
    host::GameObject& block = scene.CreateObject(b.id, &root.node());
    block.node().SetLocalPosition(b.position);
    block.node().SetLocalEulerAngles(b.rotation);
    block.node().SetLocalScale(b.size);
    block.AddComponent<host::MeshRenderer>(host::MeshShape::Box, BlockColor(data, static_cast<int>(i)));
    block.AddComponent<host::BoxCollider>();
    built.blocks.push_back(&block);
  }
}

void AddPeople(host::Scene& scene, host::GameObject& root, const LevelData& data, Built& built) {
  for (const EnemyData& e : data.enemies) {
    host::GameObject& enemy = Place(scene, root, e.id, e.position, e.yaw);
    detail::AddPersonParts(scene, enemy, e.isBoss ? PersonKind::Boss : PersonKind::Enemy);
    built.enemies.push_back(&MakeEnemyPlay(scene, enemy, e));
    MakeEnemyFeedback(scene, *built.enemies.back(), e);
  }
  for (const HostageData& h : data.hostages) {
    host::GameObject& hostage = Place(scene, root, h.id, h.position, h.yaw);
    detail::AddPersonParts(scene, hostage, PersonKind::Hostage);
    host::GameObject& guard = Place(scene, root, h.guard.id, h.guard.position, h.guard.yaw);
    detail::AddPersonParts(scene, guard, PersonKind::Guard);
    built.hostages.push_back(&hostage);
    built.guards.push_back(&guard);
  }
}

void AddPickups(host::Scene& scene, host::GameObject& root, const LevelData& data, Built& built) {
  const std::vector<Enemy*>& enemies = built.enemies;
  for (const LootData& l : data.loot) {
    const bool carried = l.enemy >= 0;
    const host::Vec3 at = carried ? OwnerPlace(data, l.enemy, -1) : l.position;
    host::GameObject& item = Place(scene, root, std::string("Loot-") + EnumName(l.upgradeType), at);
    MakeLootPlay(scene, item, l, carried ? enemies[static_cast<std::size_t>(l.enemy)] : nullptr);
  }
  for (const HealthPickupData& p : data.healthPickups) {
    host::GameObject& pickup =
        Place(scene, root, "HealthPickup", OwnerPlace(data, p.enemy, p.guard) + host::Vec3(0.0f, kPickupHeight, 0.0f));
    detail::AddHealthParts(scene, pickup);
    pickup.SetActive(false);
    built.pickups.push_back(&pickup);
  }
}

void AddGlass(host::Scene& scene, host::GameObject& root, const LevelData& data, Built& built) {
  for (const GlassPaneData& g : data.glassPanes) {
    host::GameObject& pane = scene.CreateObject("GlassPane", &root.node());
    pane.node().SetLocalPosition(g.position);
    pane.node().SetLocalEulerAngles(g.rotation);
    pane.node().SetLocalScale(g.size);
    pane.AddComponent<host::MeshRenderer>(host::MeshShape::Box, detail::palette::kGlass);
    pane.AddComponent<host::BoxCollider>();
    built.panes.push_back(&pane);
  }
}

}  // namespace

host::Color BlockColor(const LevelData& data, int blockIndex) {
  const BlockData& b = data.blocks[static_cast<std::size_t>(blockIndex)];
  if (b.destroyable) {
    // The file's tint is an emission colour taken as written; its hue, brightened, reads as
    // the block's own.
    const host::Vec3 tint(data.blockColor);
    const float strongest = std::max({tint.x, tint.y, tint.z});
    if (!(strongest > 0.0f)) return detail::palette::kDestroyable;
    return host::Color(tint / strongest * 0.8f + host::Vec3(0.2f), 1.0f);
  }
  for (std::size_t s = 0; s < data.structures.size(); ++s) {
    const std::vector<int>& blocks = data.structures[s].blocks;
    for (std::size_t k = 0; k < blocks.size(); ++k)
      if (blocks[k] == blockIndex) return detail::palette::Structure(static_cast<int>(s), static_cast<int>(k));
  }
  return detail::palette::kGround;
}

host::GameObject& BuildLevelTemplate(host::Scene& scene, const LevelData& data) {
  host::GameObject& root = scene.CreateTemplate(data.name);
  host::GameObject& center = scene.CreateObject(kLevelCenterName, &root.node());
  center.node().SetLocalPosition(data.center);

  AddBlockTint(scene, root, data);  // before the blocks: they take its tint when created
  Built built;
  AddBlocks(scene, root, data, built);
  MakeBlocksPlay(scene, root, data, built.blocks);
  AddPeople(scene, root, data, built);
  const std::vector<Killer*> guards = MakeHostagesPlay(scene, root, data, built.hostages, built.guards);
  AddPickups(scene, root, data, built);
  MakePickupsPlay(data, built.pickups, built.enemies, guards);
  AddGlass(scene, root, data, built);
  MakeGlassPlay(scene, root, data, built.panes);
  AddBackdropAndKillZone(scene, root, data);

  root.AddComponent<detail::LevelLook>(detail::GroundHeightFor(data));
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
