#include "tests/support/combat_world.h"

#include <string>

#include "game/pool/particle_returner.h"
#include "game/shared/layers.h"
#include "game/weapons/explosion.h"
#include "host/fx/trail_renderer.h"
#include "host/input/input.h"
#include "host/physics/collider.h"
#include "host/physics/physics_world.h"
#include "update_system/update_system.h"

namespace test_support {
namespace {

using namespace game::layers;

Projectile& ProjectileTemplate(host::Scene& scene, EProjType kind) {
  host::GameObject& root = scene.CreateTemplate(std::string("Proj-") + EnumName(kind));
  root.SetActive(false);
  Projectile* p = nullptr;
  if (kind == EProjType::Box) {
    root.SetLayer(kTnt);
    Tnt& tnt = root.AddComponent<Tnt>();
    host::GameObject& blast = scene.CreateObject("Blast", &root.node());
    blast.SetLayer(kBlast);
    blast.node().SetLocalScale(host::Vec3(4.0f));
    host::SphereCollider& volume = blast.AddComponent<host::SphereCollider>();
    volume.SetTrigger(true);
    volume.SetEnabled(false);
    blast.AddComponent<Explosion>();
    tnt.explodeRadius = &volume;
    p = &tnt;
  } else {
    root.SetLayer(kProjectile);
    p = &root.AddComponent<Projectile>();
  }
  p->eProjType = kind;
  p->bulletSpeed = 10.0f;
  p->trailRenderer = &root.AddComponent<host::TrailRenderer>();
  host::SphereCollider& c = root.AddComponent<host::SphereCollider>();
  c.SetRadius(0.15f);
  c.SetTrigger(true);
  return *p;
}

Laser& LaserTemplate(host::Scene& scene) {
  host::GameObject& root = scene.CreateTemplate("Laser");
  root.SetActive(false);
  root.SetLayer(kLaser);
  Laser& laser = root.AddComponent<Laser>();
  laser.laserSpeed = 5.0f;
  host::BoxCollider& c = root.AddComponent<host::BoxCollider>();
  c.SetSize({0.1f, 0.1f, 0.5f});
  c.SetTrigger(true);
  for (int i = 0; i < 3; ++i) {
    host::GameObject& visual = scene.CreateObject("Level" + std::to_string(i), &root.node());
    visual.SetActive(false);
    laser.levels.emplace_back(&visual);
  }
  return laser;
}

host::ParticleSystem& EffectTemplate(host::Scene& scene, EParticleTypes kind) {
  host::GameObject& root = scene.CreateTemplate(std::string("Fx-") + EnumName(kind));
  root.SetActive(false);
  host::ParticleSystem& ps = root.AddComponent<host::ParticleSystem>();
  ps.duration = 0.5f;
  ParticleReturner& returner = root.AddComponent<ParticleReturner>();
  returner.eParticleType = kind;
  returner.thisPs = &ps;
  return ps;
}

}  // namespace

CombatWorld::CombatWorld(PoolCounts counts) {
  host::Scene& scene = world_.scene();
  host::PhysicsWorld::Attach(scene);
  scene.latchInput = [] { host::Input::Latch(); };
  ConfigureLayerCollisions();
  host::Input::Reset();

  host::GameObject& poolTemplate = scene.CreateTemplate("Pool");
  Pool& values = poolTemplate.AddComponent<Pool>();
  for (EProjType kind : {EProjType::Bullet, EProjType::Grenade, EProjType::Rocket, EProjType::Box}) {
    values.bullets.emplace_back(&ProjectileTemplate(scene, kind));
    values.bulletsShapes.push_back(kind);
  }
  values.laser = &LaserTemplate(scene);
  for (EParticleTypes kind : {EParticleTypes::moneyExplosion, EParticleTypes::tntExplolosion,
                              EParticleTypes::laserExplosion, EParticleTypes::bulletExplosion}) {
    values.poolParticles.emplace_back(&EffectTemplate(scene, kind));
    values.particleTypes.push_back(kind);
  }
  values.bulletCount = counts.bullets;
  values.laserCount = counts.lasers;
  values.particleCount = counts.particles;
  pool_ = scene.Instantiate(poolTemplate).GetComponent<Pool>();
  UpdateSys::UpdateSystem::Init();
}

Body& CombatWorld::MakePlayer(const host::Vec3& at) {
  host::GameObject& player = world_.Create("Player");
  player.SetLayer(kPlayer);
  player.node().SetPosition(at);
  host::CapsuleCollider& capsule = player.AddComponent<host::CapsuleCollider>();
  capsule.SetRadius(0.35f);
  capsule.SetHeight(1.8f);
  capsule.SetCenter({0.0f, 0.9f, 0.0f});
  Body& body = player.AddComponent<Body>();
  host::GameObject& probe = world_.scene().CreateTemplate("Probe");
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
    host::Input::FeedPointer({270.0f, 480.0f}, down);
    world_.Step();
  }
}

int CombatWorld::StoredAtOrigin() const {
  int n = 0;
  for (host::Node* child : pool_->node().children()) {
    const host::GameObject& o = child->gameObject();
    if (!o.activeSelf() && child->localPosition() == host::Vec3(0.0f)) ++n;
  }
  return n;
}

}  // namespace test_support
