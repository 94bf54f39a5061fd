/*
 * Builds the templates for projectiles, the laser shot and particle effects, and hands them to a
 * Pool that is itself a template. Each shot or effect root is inactive and carries its behaviour
 * component with its settings filled in. BuildPool lists the projectile and effect templates
 * beside their kinds, sets the counts, and only then instantiates the Pool, so the live copy is
 * created from finished values.
 */
#include "content/pool_templates.h"

#include <string>

#include "game/pool/particle_returner.h"
#include "game/pool/pool.h"
#include "game/shared/layers.h"
#include "game/weapons/explosion.h"
#include "game/weapons/laser.h"
#include "game/weapons/projectile.h"
#include "game/weapons/tnt.h"
#include "host/fx/mesh_renderer.h"
#include "host/fx/particle_system.h"
#include "host/fx/trail_renderer.h"
#include "host/physics/collider.h"

namespace content {
namespace {

using host::Color;
using host::MeshShape;
using host::Vec3;
using namespace game::layers;

// Adds looks only: a part gets a mesh but no collider, so reshaping it leaves the hit volume on
// the root unchanged.
host::GameObject& Part(host::Scene& scene, host::GameObject& parent, const char* name, MeshShape shape, Color color,
                       Vec3 at, Vec3 scale, Vec3 euler = Vec3(0.0f)) {
  host::GameObject& o = scene.CreateObject(name, &parent.node());
  o.node().SetLocalPosition(at);
  o.node().SetLocalScale(scale);
  o.node().SetLocalEulerAngles(euler);
  o.AddComponent<host::MeshRenderer>(shape, color);
  return o;
}

struct Look {
  const char* name;
  float speed, lifetime, radius;
  Color trailColor;
  float trailWidth;
};

// The root must already have its Projectile, or the Tnt that stands in as one, because the trail
// is stored on that component.
void AddTrail(host::GameObject& root, const Look& look) {
  host::TrailRenderer& trail = root.AddComponent<host::TrailRenderer>();
  trail.startColor = look.trailColor;
  // The tail keeps the start colour but drops to zero alpha and zero width, so the trail thins out
  // and fades together.
  trail.endColor = Color(look.trailColor.x, look.trailColor.y, look.trailColor.z, 0.0f);
  trail.startWidth = look.trailWidth;
  trail.endWidth = 0.0f;
  trail.SetEnabled(false);
  root.GetComponent<Projectile>()->trailRenderer = &trail;
}

// A new kind needs both a row in kLooks and a case that sets projectile, since the shared setup
// after the switch writes through that pointer.
Projectile& ProjectileTemplate(host::Scene& scene, EProjType kind) {
  // Rows are picked by the enum's numeric value, so they must stay in the order of EProjType. The
  // row named Tnt serves the Box kind.
  static constexpr Look kLooks[] = {
      {"Bullet", 9.0f, 4.0f, 0.12f, {1.0f, 0.9f, 0.3f, 0.9f}, 0.06f},
      {"Grenade", 5.0f, 5.0f, 0.22f, {0.4f, 0.9f, 0.3f, 0.8f}, 0.22f},
      {"Rocket", 12.0f, 4.0f, 0.18f, {1.0f, 0.55f, 0.1f, 0.9f}, 0.16f},
      {"Tnt", 6.0f, 5.0f, 0.3f, {0.25f, 0.22f, 0.2f, 0.7f}, 0.3f},
  };
  const Look& look = kLooks[static_cast<int>(kind)];
  host::GameObject& root = scene.CreateTemplate(look.name);
  // The root is switched off before it gets any component, and nothing here switches it on again.
  root.SetActive(false);
  Projectile* projectile = nullptr;
  switch (kind) {
    case EProjType::Bullet:
      root.SetLayer(kProjectile);
      projectile = &root.AddComponent<Projectile>();
      Part(scene, root, "Ball", MeshShape::Sphere, {1.0f, 0.85f, 0.2f, 1.0f}, Vec3(0.0f), Vec3(0.2f));
      break;
    case EProjType::Grenade:
      root.SetLayer(kProjectile);
      projectile = &root.AddComponent<Projectile>();
      Part(scene, root, "Shell", MeshShape::Sphere, {0.25f, 0.55f, 0.2f, 1.0f}, Vec3(0.0f), Vec3(0.38f));
      Part(scene, root, "Band", MeshShape::Cylinder, {0.15f, 0.15f, 0.15f, 1.0f}, Vec3(0.0f), {0.4f, 0.05f, 0.4f});
      break;
    case EProjType::Rocket:
      root.SetLayer(kProjectile);
      projectile = &root.AddComponent<Projectile>();
      // The quarter turn about x lays the capsule's long axis along z, in line with the nose
      // placed at z 0.3.
      Part(scene, root, "Body", MeshShape::Capsule, {0.85f, 0.12f, 0.1f, 1.0f}, Vec3(0.0f), {0.2f, 0.3f, 0.2f},
           {90.0f, 0.0f, 0.0f});
      Part(scene, root, "Nose", MeshShape::Sphere, {0.95f, 0.95f, 0.95f, 1.0f}, {0.0f, 0.0f, 0.3f}, Vec3(0.16f));
      break;
    case EProjType::Box: {
      root.SetLayer(kTnt);
      Tnt& tnt = root.AddComponent<Tnt>();
      projectile = &tnt;
      Part(scene, root, "Crate", MeshShape::Box, {0.75f, 0.12f, 0.08f, 1.0f}, Vec3(0.0f), Vec3(0.45f));
      // Slightly wider than the crate, 0.47 against 0.45, so the label shows as a band around the
      // sides instead of being buried inside.
      Part(scene, root, "Label", MeshShape::Box, {0.95f, 0.9f, 0.8f, 1.0f}, Vec3(0.0f), {0.47f, 0.14f, 0.47f});
      // The blast volume sits on a child so it can have its own layer and collider, apart from the
      // crate's hit sphere. The child's scale of 3 enlarges the sphere, whose radius is left at
      // its default.
      host::GameObject& blast = scene.CreateObject("Blast", &root.node());
      blast.SetLayer(kBlast);
      blast.node().SetLocalScale(Vec3(3.0f));
      host::SphereCollider& volume = blast.AddComponent<host::SphereCollider>();
      volume.SetTrigger(true);
      // The volume starts disabled, and the Tnt receives a reference to it through explodeRadius.
      volume.SetEnabled(false);
      blast.AddComponent<Explosion>();
      tnt.explodeRadius = &volume;
      break;
    }
  }
  projectile->eProjType = kind;
  projectile->bulletSpeed = look.speed;
  projectile->startLifetime = look.lifetime;
  host::SphereCollider& collider = root.AddComponent<host::SphereCollider>();
  collider.SetRadius(look.radius);
  // A trigger reports overlaps without pushing the bodies it touches.
  collider.SetTrigger(true);
  // The trail comes last because it looks up the Projectile added in the switch.
  AddTrail(root, look);
  return *projectile;
}

Laser& LaserTemplate(host::Scene& scene) {
  host::GameObject& root = scene.CreateTemplate("LaserShot");
  root.SetActive(false);
  root.SetLayer(kLaser);
  Laser& laser = root.AddComponent<Laser>();
  laser.laserSpeed = 24.0f;
  laser.startLifetime = 2.5f;
  host::BoxCollider& collider = root.AddComponent<host::BoxCollider>();
  // The box is longest on z, the same axis the capsule visuals are turned to lie along.
  collider.SetSize({0.15f, 0.15f, 1.0f});
  collider.SetTrigger(true);
  // From cool to hot: one visual per guns level, each a little thicker.
  constexpr int kLevels = 7;
  for (int level = 0; level < kLevels; ++level) {
    // The cast keeps the division in floating point, so t runs evenly from 0 to 1. Level 0 is
    // (0.2, 0.95, 1.0) at width 0.12, level 3 is (0.6, 0.65, 0.65) at 0.18, and level 6 is (1.0,
    // 0.35, 0.3) at 0.24.
    const float t = static_cast<float>(level) / (kLevels - 1);
    const Color color{0.2f + 0.8f * t, 0.95f - 0.6f * t, 1.0f - 0.7f * t, 1.0f};
    const float width = 0.12f + 0.02f * static_cast<float>(level);
    host::GameObject& visual = Part(scene, root, ("Level" + std::to_string(level)).c_str(), MeshShape::Capsule, color,
                                    Vec3(0.0f), {width, 0.6f, width}, {90.0f, 0.0f, 0.0f});
    // All visuals start hidden, and they are stored in level order, so an index into levels
    // matches the number in the visual's name.
    visual.SetActive(false);
    laser.levels.emplace_back(&visual);
  }
  return laser;
}

host::ParticleSystem& EffectTemplate(host::Scene& scene, EParticleTypes kind) {
  struct Fx {
    const char* name;
    float duration, size, speed;
    int count;
    Color color;
  };
  // As with the projectile looks, the enum's value selects the row, so the order here must follow
  // EParticleTypes.
  static constexpr Fx kFx[] = {
      {"CoinBurst", 0.8f, 0.14f, 3.0f, 24, {1.0f, 0.82f, 0.15f, 1.0f}},
      {"TntBlast", 0.6f, 0.5f, 6.0f, 60, {1.0f, 0.5f, 0.1f, 1.0f}},
      {"LaserImpact", 0.3f, 0.08f, 2.0f, 12, {0.4f, 0.95f, 1.0f, 1.0f}},
      {"BulletImpact", 0.4f, 0.1f, 1.5f, 10, {0.7f, 0.7f, 0.7f, 1.0f}},
  };
  const Fx& fx = kFx[static_cast<int>(kind)];
  host::GameObject& root = scene.CreateTemplate(fx.name);
  root.SetActive(false);
  host::ParticleSystem& ps = root.AddComponent<host::ParticleSystem>();
  ps.duration = fx.duration;
  ps.startSize = fx.size;
  ps.startSpeed = fx.speed;
  ps.emissionCount = fx.count;
  ps.startColor = fx.color;
  // Additive blending brightens whatever is behind it, which suits sparks and fire; the grey
  // bullet impact uses alpha so it covers the background instead.
  ps.blend = kind == EParticleTypes::bulletExplosion ? host::ParticleBlend::Alpha : host::ParticleBlend::Additive;
  ParticleReturner& returner = root.AddComponent<ParticleReturner>();
  // The returner carries the same kind that BuildPool lists for this template, so the two must
  // agree.
  returner.eParticleType = kind;
  returner.thisPs = &ps;
  return ps;
}

}  // namespace

// Returns the Pool of the live copy, not the one on the template.
host::Ref<Pool> BuildPool(host::Scene& scene, const PoolCounts& counts) {
  host::GameObject& poolTemplate = scene.CreateTemplate("Pool");
  Pool& values = poolTemplate.AddComponent<Pool>();
  // Templates and kinds are pushed in pairs, so entry i of bullets belongs to entry i of
  // bulletsShapes. The particle lists below keep the same pairing.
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
  // The counts must be set before Instantiate, because the live Pool is made from the template as
  // it stands at that moment.
  values.bulletCount = counts.bullets;
  values.laserCount = counts.lasers;
  values.particleCount = counts.particles;
  return scene.Instantiate(poolTemplate).GetComponent<Pool>();
}

}  // namespace content
