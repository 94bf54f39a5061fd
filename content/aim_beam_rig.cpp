/*
 * Hangs new objects and components on an already built player and its guns, then links them by
 * pointer: the detector gets the marker's sprite, the beam its line, sparks and damage volume, and
 * each sight its line and glow. The three builders do not use each other's results, and each
 * returns early when the object it builds on is missing. Every call creates new objects, so
 * calling one twice on the same rig would double them.
 */
#include "content/aim_beam_rig.h"

#include "game/player/controller.h"
#include "game/player/enemy_detector.h"
#include "game/ui/screen_cover.h"
#include "game/shared/layers.h"
#include "game/weapons/beam.h"
#include "game/weapons/beam_damager.h"
#include "game/weapons/guns.h"
#include "game/vfx/laser_vfx.h"
#include "host/fx/line_renderer.h"
#include "host/fx/mesh_renderer.h"
#include "host/fx/particle_system.h"
#include "host/physics/collider.h"

namespace content {
namespace {

using host::Color;
using host::Vec3;
using namespace game::layers;

constexpr Color kBeamColor{0.45f, 0.95f, 1.0f, 0.9f};
// Used for both the size and the centre of the detector box, so a new length keeps the near end
// where it is.
constexpr float kDetectorLength = 40.0f;
constexpr Color kSightColor{1.0f, 0.18f, 0.12f, 0.5f};

}  // namespace

// Both the controller and its target may be missing; then nothing is created and the target's dot
// stays as it was.
void BuildAimMarker(host::Scene& scene, const PlayerRig& player) {
  Controller* controller = player.controller.Get();
  host::Node* target = controller ? controller->target.Get() : nullptr;
  if (!target) return;
  // The marker sprite takes over from the target's plain dot.
  if (auto* dot = target->gameObject().GetComponent<host::MeshRenderer>()) dot->SetEnabled(false);
  host::GameObject& marker = scene.CreateObject("AimMarker", target);
  // Size and colour start from the detector's own unmarked constants, so the marker looks unmarked
  // before anything has been detected.
  marker.node().SetLocalScale(Vec3(EnemyDetector::kUnmarkedSize));
  // The target faces the camera along +Z; the sprite's face (+Y) is turned to it.
  marker.node().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  host::SpriteRenderer& sprite =
      marker.AddComponent<host::SpriteRenderer>(EnemyDetector::kUnmarkedColor, host::SpriteStyle::Reticle);
  // Neither the aim nor the joystick shows over the menu, win and lose screens.
  ScreenCover& cover = marker.AddComponent<ScreenCover>();
  // The joystick is optional, but the sprite is registered either way.
  cover.hidden.emplace_back(&sprite);
  if (host::Joystick* stick = player.joystick.Get()) cover.hidden.emplace_back(stick);

  host::GameObject& volume = scene.CreateObject("EnemyDetector", target);
  // BuildBeam puts this layer in the beam's ignore mask, because the box lies along the aim where
  // the beam goes.
  volume.SetLayer(kAim);
  host::BoxCollider& box = volume.AddComponent<host::BoxCollider>();
  box.SetSize({0.3f, 0.3f, kDetectorLength});
  // The box extends half its length either side of its centre: -0.5 * 40 - 0.5 = -20.5, so it runs
  // from -0.5 to -40.5 on local Z. Negative Z leads away from the camera, and the half unit keeps
  // the box clear of the target itself.
  box.SetCenter({0.0f, 0.0f, -0.5f * kDetectorLength - 0.5f});
  box.SetTrigger(true);
  volume.AddComponent<EnemyDetector>().aimSprite = &sprite;
}

void BuildBeam(host::Scene& scene, const GunsRig& rig) {
  Guns* guns = rig.guns.Get();
  host::GameObject* beamObject = guns ? guns->beam.Get() : nullptr;
  if (!beamObject) return;
  // The line shows the beam's real length; the fixed-length look goes.
  for (host::Node* child : beamObject->node().children())
    if (child->gameObject().name() == "Ray") child->gameObject().SetActive(false);

  host::LineRenderer& line = beamObject->AddComponent<host::LineRenderer>();
  line.startWidth = 0.14f;
  line.endWidth = 0.08f;
  line.startColor = kBeamColor;
  line.endColor = kBeamColor;
  line.blend = host::ParticleBlend::Additive;
  // Two points make one straight segment. The line starts disabled, so it does not show before it
  // is switched on.
  line.SetPositionCount(2);
  line.SetEnabled(false);

  host::GameObject& hit = scene.CreateObject("BeamHit", &beamObject->node());
  host::ParticleSystem& sparks = hit.AddComponent<host::ParticleSystem>();
  sparks.looping = true;
  sparks.duration = 0.4f;
  sparks.startColor = kBeamColor;
  sparks.startSize = 0.12f;
  sparks.startSpeed = 2.5f;
  sparks.emissionCount = 12;
  sparks.blend = host::ParticleBlend::Additive;

  host::GameObject& damage = scene.CreateObject("BeamDamage", &beamObject->node());
  damage.SetLayer(kLaser);
  host::SphereCollider& volume = damage.AddComponent<host::SphereCollider>();
  volume.SetRadius(0.6f);
  volume.SetTrigger(true);
  BeamDamager& damager = damage.AddComponent<BeamDamager>();
  damager.timeBetweenDamage = 0.2f;
  damager.damage = 2.0f;

  // Added once the line, sparks and damage volume exist, since it keeps pointers to all three.
  Beam& beam = beamObject->AddComponent<Beam>();
  // Starts from the guns' own mask and adds four layers. Health is in this mask and also in
  // pickups, so a change to how the beam treats it has to consider both.
  beam.ignore = guns->IgnoreMe | Bit(kHostage) | Bit(kHealth) | Bit(kAim) | Bit(kDebris);
  beam.pickups = Bit(kHealth);
  beam.HitEffect = &hit;
  beam.HitOffset = 0.05f;
  beam.MaxLength = Guns::kAimRange;
  beam.beamDamage = &damage.node();
  // One particle system serves both lists, so whatever the beam does to either acts on the same
  // sparks.
  beam.Effects.emplace_back(&sparks);
  beam.Hit.emplace_back(&sparks);
  beam.Laser = &line;
}

void BuildSights(host::Scene& scene, const GunsRig& rig) {
  Guns* guns = rig.guns.Get();
  if (!guns) return;
  // Each barrel is handled on its own: if one is missing, the other still gets its sight.
  for (host::Node* gun : {guns->leftGun.Get(), guns->rightGun.Get()}) {
    if (!gun) continue;
    // At the muzzle, looking where the gun looks: the guns turn to the aim point every frame.
    host::GameObject& sight = scene.CreateObject("Sight", gun);
    sight.node().SetLocalPosition({0.0f, 0.0f, 0.36f});
    host::LineRenderer& line = sight.AddComponent<host::LineRenderer>();
    line.startWidth = 0.025f;
    line.endWidth = 0.012f;
    line.startColor = kSightColor;
    // Same red as the start, but alpha falls from 0.5 to 0.2, so the line fades along its length.
    line.endColor = Color(kSightColor.x, kSightColor.y, kSightColor.z, 0.2f);
    line.blend = host::ParticleBlend::Additive;
    line.SetPositionCount(2);
    line.SetEnabled(false);

    host::GameObject& dot = scene.CreateObject("SightDot", &sight.node());
    host::ParticleSystem& glow = dot.AddComponent<host::ParticleSystem>();
    glow.looping = true;
    glow.duration = 0.3f;
    glow.startColor = kSightColor;
    glow.startSize = 0.07f;
    glow.startSpeed = 0.2f;
    glow.emissionCount = 4;
    glow.blend = host::ParticleBlend::Additive;

    Laser_VFX& vfx = sight.AddComponent<Laser_VFX>();
    vfx.HitEffect = &dot;
    vfx.HitOffset = 0.03f;
    // The same constant limits the beam, so changing the aim range moves both together.
    vfx.MaxLength = Guns::kAimRange;
  }
}

}  // namespace content
