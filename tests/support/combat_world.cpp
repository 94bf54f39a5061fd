/*
 * Sets up a scene with physics, input latching, a small pool and the update dispatch, then puts
 * combat actors into it. Actors that need values before they wake are built as templates first and
 * then instantiated. Frame drives the pointer and the scene together, and StoredAtOrigin inspects
 * the pool's node.
 */
#include "tests/support/combat_world.h"

#include "game/shared/layers.h"
#include "host/input/input.h"
#include "host/physics/collider.h"
#include "host/physics/physics_world.h"
#include "update_system/update_system.h"

namespace test_support {

using namespace game::layers;

CombatWorld::CombatWorld(PoolCounts counts) {
  host::Scene& scene = world_.scene();
  host::PhysicsWorld::Attach(scene);
  scene.latchInput = [] { host::Input::Latch(); };
  ConfigureLayerCollisions();
  // Input is static state, so a pointer left down by an earlier world would otherwise carry over
  // into this one.
  host::Input::Reset();

  pool_ = content::BuildPool(scene, counts).Get();
  UpdateSys::UpdateSystem::Init();
}

Body& CombatWorld::MakePlayer(const host::Vec3& at) {
  host::GameObject& player = world_.Create("Player");
  player.SetLayer(kPlayer);
  player.node().SetPosition(at);
  host::CapsuleCollider& capsule = player.AddComponent<host::CapsuleCollider>();
  capsule.SetRadius(0.35f);
  capsule.SetHeight(1.8f);
  // Half the height: 0.9 - 1.8 / 2 = 0, so the capsule's bottom sits at the node's position.
  capsule.SetCenter({0.0f, 0.9f, 0.0f});
  Body& body = player.AddComponent<Body>();
  host::GameObject& probe = world_.scene().CreateTemplate("Probe");
  // The probe subscribes in Awake, and only if body is set. On a live object Awake would run
  // inside AddComponent, before this assignment, and no damage would be recorded.
  probe.AddComponent<DamageProbe>().body = &body;
  probe_ = host::Instantiate(probe).GetComponent<DamageProbe>();
  return body;
}

Enemy& CombatWorld::MakeEnemy(const host::Vec3& at, float health, bool boss) {
  host::GameObject& enemyTemplate = world_.CreateTemplate("Enemy");
  enemyTemplate.SetLayer(kEnemy);
  host::BoxCollider& box = enemyTemplate.AddComponent<host::BoxCollider>();
  box.SetSize({0.8f, 1.8f, 0.8f});
  box.SetCenter({0.0f, 0.9f, 0.0f});
  Enemy& values = enemyTemplate.AddComponent<Enemy>();
  values.healthPoints = health;
  values.isBoss = boss;
  host::GameObject& enemy = host::Instantiate(enemyTemplate);
  enemy.node().SetPosition(at);
  return *enemy.GetComponent<Enemy>();
}

host::GameObject& CombatWorld::MakeBlock(const host::Vec3& at, const host::Vec3& size) {
  host::GameObject& block = world_.Create("Block");
  block.node().SetPosition(at);
  block.node().SetLocalScale(size);
  block.AddComponent<host::BoxCollider>();
  return block;
}

void CombatWorld::Frame(bool down, int frames) {
  for (int i = 0; i < frames; ++i) {
    // Fed before the step, so that the scene's latch hook can pick it up in the same frame.
    host::Input::FeedPointer({270.0f, 480.0f}, down);
    world_.Step();
  }
}

int CombatWorld::StoredAtOrigin() const {
  int n = 0;
  for (host::Node* child : pool_->node().children()) {
    const host::GameObject& o = child->gameObject();
    // The comparison is exact: an inactive item left even slightly off the origin is not counted.
    if (!o.activeSelf() && child->localPosition() == host::Vec3(0.0f)) ++n;
  }
  return n;
}

}  // namespace test_support
