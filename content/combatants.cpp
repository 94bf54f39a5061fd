#include "content/combatants.h"

#include "content/detail/figures.h"
#include "game/enemies/enemy.h"
#include "game/pickups/loot.h"
#include "game/shared/layers.h"
#include "game/weapons/gun.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"

namespace content {
namespace {

using host::Vec3;
using namespace game::layers;

host::GameObject& Child(host::Scene& scene, host::GameObject& parent, const char* name, const Vec3& at) {
  host::GameObject& o = scene.CreateObject(name, &parent.node());
  o.node().SetLocalPosition(at);
  return o;
}

}  // namespace

Enemy& MakeEnemyPlay(host::Scene& scene, host::GameObject& enemy, const EnemyData& data) {
  enemy.SetLayer(kEnemy);
  host::BoxCollider& box = enemy.AddComponent<host::BoxCollider>();
  // Up to the shoulders: above them the head volume alone meets a shot, so a shot on the head
  // is a headshot (a box to the crown took nearly every such shot first, as a body hit).
  box.SetSize({0.7f, 1.4f, 0.7f});
  box.SetCenter({0.0f, 0.7f, 0.0f});
  host::Rigidbody& body = enemy.AddComponent<host::Rigidbody>();
  body.SetMass(60.0f);
  body.SetConstraints(host::RigidbodyConstraints::FreezeRotation);
  Enemy& e = enemy.AddComponent<Enemy>();
  e.isBoss = data.isBoss;
  e.reward = data.reward;
  e.healthPoints = data.healthPoints;

  host::GameObject& hole = Child(scene, enemy, "GunHole", data.gun.gunHole);
  host::GameObject& aim = Child(scene, enemy, "AimPosition", data.gun.aimPosition);
  host::GameObject& gunObject = Child(scene, enemy, "Gun", data.gun.gunHole - Vec3(0.0f, 0.0f, 0.25f));
  gunObject.SetLayer(kEnemy);
  gunObject.AddComponent<host::BoxCollider>().SetSize({0.12f, 0.16f, 0.5f});
  Gun& gun = gunObject.AddComponent<Gun>();
  gun.isAnimationShooting = data.gun.isAnimationShooting;
  gun.ignoreWhenAim = static_cast<int>(data.gun.ignoreWhenAim) | Bit(kEnemy);
  gun.range = data.gun.range;
  gun.gunHole = &hole.node();
  gun.aimPosition = &aim.node();
  gun.delayBetweenShots = data.gun.delayBetweenShots;
  gun.delayBetweenFirstShot = data.gun.delayBetweenFirstShot;
  gun.enemy = &e;
  gun.damage = data.gun.damage;
  gun.eProjType = data.gun.eProjType;

  return e;
}

void MakeLootPlay(host::Scene& scene, host::GameObject& item, const LootData& data, Enemy* carrier) {
  item.SetLayer(kPickup);
  host::SphereCollider& volume = item.AddComponent<host::SphereCollider>();
  volume.SetRadius(0.5f);
  volume.SetTrigger(true);
  Loot& loot = item.AddComponent<Loot>();
  loot.upgradeType = data.upgradeType;
  loot._enemy = carrier;
  loot.speed = data.speed;
  // One model per kind, in the shared armor look; the item shows those of its own kind.
  for (UpgradeType kind : {UpgradeType::head, UpgradeType::leg, UpgradeType::hand, UpgradeType::body}) {
    host::GameObject& model = Child(scene, item, EnumName(kind), Vec3(0.0f));
    detail::AddArmorParts(scene, model, kind);
    model.AddComponent<LootArmorPart>().UpgradeType = kind;
    model.SetActive(false);
    loot.armorParts.emplace_back(model.GetComponent<LootArmorPart>());
  }
}

}  // namespace content
