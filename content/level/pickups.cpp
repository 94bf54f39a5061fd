/*
 * Places a level's loot and health pickups and ties each to the enemy or guard that carries it. An
 * owner is an index into a section of LevelData, and the same index picks both the owner's place
 * from the data and its component from the vectors passed in, so those vectors must follow file
 * order and cover their sections. A loot item starts with all its models hidden, while a health
 * pickup starts inactive as a whole.
 */
#include "content/level/pickups.h"

#include <string>

#include "content/detail/build_kit.h"
#include "content/detail/figures.h"
#include "game/enemies/enemy.h"
#include "game/hostages/killer.h"
#include "game/pickups/health.h"
#include "game/pickups/loot.h"
#include "game/shared/layers.h"
#include "host/physics/collider.h"

namespace content {
namespace {

using detail::AddPart;
using host::MeshShape;
using host::Vec3;
namespace palette = detail::palette;
using namespace game::layers;

// Where an enemy or a guard stands, for the things it carries.
Vec3 OwnerPlace(const LevelData& data, int enemy, int guard) {
  // Index 0 is a real owner and -1 means none, hence the test for >= 0. An enemy takes precedence
  // over a guard.
  if (enemy >= 0) return data.enemies[static_cast<std::size_t>(enemy)].position;
  if (guard >= 0) return data.hostages[static_cast<std::size_t>(guard)].guard.position;
  // For a pickup with no owner, which ParseLevel does not let through.
  return Vec3(0.0f);
}

/// An armor part's token, centred on the object's origin.
void AddArmorParts(host::Scene& scene, host::GameObject& object, UpgradeType type) {
  // The armor colour at 70 percent brightness, fully opaque, so the small parts stand out from the
  // main one.
  const host::Color trim(Vec3(palette::kArmor) * 0.7f, 1.0f);
  switch (type) {
    case UpgradeType::head:
      AddPart(scene, object, "Helmet", MeshShape::Sphere, Vec3(0.0f), {0.5f, 0.4f, 0.5f}, palette::kArmor);
      AddPart(scene, object, "Visor", MeshShape::Box, {0.0f, -0.02f, 0.2f}, {0.36f, 0.1f, 0.14f}, trim);
      break;
    case UpgradeType::leg:
      AddPart(scene, object, "GreaveL", MeshShape::Cylinder, {-0.14f, 0.0f, 0.0f}, {0.2f, 0.22f, 0.2f},
              palette::kArmor);
      AddPart(scene, object, "GreaveR", MeshShape::Cylinder, {0.14f, 0.0f, 0.0f}, {0.2f, 0.22f, 0.2f}, palette::kArmor);
      break;
    case UpgradeType::hand:
      AddPart(scene, object, "Gauntlet", MeshShape::Cylinder, Vec3(0.0f), {0.24f, 0.2f, 0.24f}, palette::kArmor,
              {90.0f, 0.0f, 0.0f});
      AddPart(scene, object, "Knuckle", MeshShape::Box, {0.0f, 0.0f, 0.22f}, {0.26f, 0.2f, 0.1f}, trim);
      break;
    case UpgradeType::body:
      AddPart(scene, object, "Chest", MeshShape::Box, Vec3(0.0f), {0.6f, 0.5f, 0.34f}, palette::kArmor);
      AddPart(scene, object, "Plate", MeshShape::Box, {0.0f, 0.04f, 0.17f}, {0.4f, 0.3f, 0.06f}, trim);
      break;
  }
}

// `carrier` is null for an item lying free. It must be the enemy that l.enemy names, because the
// place is taken from the data and the link from this pointer.
void BuildLoot(host::Scene& scene, host::GameObject& root, const LevelData& data, const LootData& l, Enemy* carrier) {
  const Vec3 at = l.enemy >= 0 ? OwnerPlace(data, l.enemy, -1) : l.position;
  // Items of one kind share a name, so the name does not identify a single item.
  host::GameObject& item = detail::Place(scene, root, std::string("Loot-") + EnumName(l.upgradeType), at);
  item.SetLayer(kPickup);
  host::SphereCollider& volume = item.AddComponent<host::SphereCollider>();
  volume.SetRadius(0.5f);
  volume.SetTrigger(true);
  Loot& loot = item.AddComponent<Loot>();
  loot.upgradeType = l.upgradeType;
  loot._enemy = carrier;
  loot.speed = l.speed;
  // One model per kind, in the shared armor look; the item shows those of its own kind.
  for (UpgradeType kind : {UpgradeType::head, UpgradeType::leg, UpgradeType::hand, UpgradeType::body}) {
    // All four models are built whatever the item's kind; Loot gets the full list along with its
    // own upgradeType to choose by.
    host::GameObject& model = detail::Child(scene, item, EnumName(kind), Vec3(0.0f));
    AddArmorParts(scene, model, kind);
    LootArmorPart& part = model.AddComponent<LootArmorPart>();
    part.UpgradeType = kind;
    model.SetActive(false);
    loot.armorParts.emplace_back(&part);
  }
}

void BuildHealth(host::Scene& scene, host::GameObject& root, const LevelData& data, const HealthPickupData& p,
                 const std::vector<Enemy*>& enemies, const std::vector<Killer*>& guards) {
  // An owner standing at height 1 gets its pickup at 3.5, since kPickupHeight is 2.5.
  host::GameObject& pickup =
      detail::Place(scene, root, "HealthPickup", OwnerPlace(data, p.enemy, p.guard) + Vec3(0.0f, kPickupHeight, 0.0f));
  AddPart(scene, pickup, "CrossV", MeshShape::Box, Vec3(0.0f), {0.16f, 0.5f, 0.16f}, palette::kHealth);
  AddPart(scene, pickup, "CrossH", MeshShape::Box, Vec3(0.0f), {0.5f, 0.16f, 0.16f}, palette::kHealth);
  pickup.SetLayer(kHealth);
  host::SphereCollider& solid = pickup.AddComponent<host::SphereCollider>();
  solid.SetRadius(0.35f);
  // A roomy volume: the shots fly from the barrels, not from the eye, and pass a little off
  // the line the player sees.
  host::SphereCollider& volume = pickup.AddComponent<host::SphereCollider>();
  volume.SetRadius(1.0f);
  volume.SetTrigger(true);
  Health& health = pickup.AddComponent<Health>();
  health.speed = p.speed;
  health.healPower = p.healPower;
  // This is the small solid sphere, not the trigger: the two colliders have the same type, so
  // mixing them up would still compile.
  health.thisCollider = &solid;
  if (p.enemy >= 0) health._enemy = enemies[static_cast<std::size_t>(p.enemy)];
  // Tests p.enemy again so that the link follows the same precedence as OwnerPlace, and the pickup
  // hangs over the owner it is tied to.
  if (p.enemy < 0 && p.guard >= 0) health.hostageKiller = guards[static_cast<std::size_t>(p.guard)];
  // Switched off last, once every part and link is in place; it stays out of play until released.
  pickup.SetActive(false);
}

}  // namespace

// The owner indices are used here without a bounds check. They rely on the level having come
// through ParseLevel, which resolves each reference to an existing entry, and on both vectors
// having one entry per record.
void BuildPickups(host::Scene& scene, host::GameObject& root, const LevelData& data, const std::vector<Enemy*>& enemies,
                  const std::vector<Killer*>& guards) {
  for (const LootData& l : data.loot)
    BuildLoot(scene, root, data, l, l.enemy >= 0 ? enemies[static_cast<std::size_t>(l.enemy)] : nullptr);
  for (const HealthPickupData& p : data.healthPickups) BuildHealth(scene, root, data, p, enemies, guards);
}

}  // namespace content
