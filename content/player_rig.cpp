#include "content/player_rig.h"

#include "content/player_view.h"

#include <initializer_list>
#include <tuple>

#include "game/player/armor.h"
#include "game/player/body.h"
#include "game/player/controller.h"
#include "game/vfx/camera_shake.h"
#include "host/anim/spring_bone.h"
#include "host/fx/mesh_renderer.h"
#include "host/fx/particle_system.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"

namespace content {
namespace {

using host::Color;
using host::MeshShape;
using host::Vec3;

constexpr Color kFigure{0.55f, 0.58f, 0.62f, 1.0f};
constexpr Color kSuit{0.18f, 0.42f, 0.74f, 1.0f};
constexpr Color kSuitDark{0.12f, 0.24f, 0.44f, 1.0f};
constexpr Color kSkin{0.96f, 0.78f, 0.62f, 1.0f};
constexpr Color kHair{0.30f, 0.20f, 0.12f, 1.0f};
constexpr Color kPlate{0.85f, 0.65f, 0.20f, 1.0f};
constexpr Color kTrim{0.75f, 0.15f, 0.12f, 1.0f};

struct Builder {
  host::Scene& scene;

  host::GameObject& Child(const char* name, host::GameObject& parent, Vec3 at = Vec3(0.0f), Vec3 scale = Vec3(1.0f)) {
    host::GameObject& o = scene.CreateObject(name, &parent.node());
    o.node().SetLocalPosition(at);
    o.node().SetLocalScale(scale);
    return o;
  }

  host::SkinnedMeshRenderer& Mesh(const char* name, host::GameObject& parent, MeshShape shape, Color color, Vec3 at,
                                  Vec3 scale) {
    return Child(name, parent, at, scale).AddComponent<host::SkinnedMeshRenderer>(shape, color);
  }

  host::ParticleSystem& Flash(host::GameObject& parent, Vec3 at) {
    host::ParticleSystem& ps = Child("ArmorFlash", parent, at).AddComponent<host::ParticleSystem>();
    ps.duration = 0.5f;
    ps.startColor = {1.0f, 0.85f, 0.35f, 1.0f};
    ps.startSize = 0.12f;
    ps.startSpeed = 1.5f;
    ps.emissionCount = 16;
    ps.blend = host::ParticleBlend::Additive;
    return ps;
  }

  // One armor part: a holder with its renderers (hidden until gained), its flash, and, if it
  // has one, a spring bone on its last renderer's node (a plume, a tassel, a strap).
  ArmorBlock Block(host::GameObject& character, const char* name, UpgradeType kind, bool springBone,
                   std::initializer_list<std::tuple<MeshShape, Color, Vec3, Vec3>> meshes) {
    host::GameObject& holder = Child(name, character);
    ArmorBlock block;
    block.UpgradeType = kind;
    for (const auto& [shape, color, at, scale] : meshes) {
      host::SkinnedMeshRenderer& mesh = Mesh("Mesh", holder, shape, color, at, scale);
      mesh.SetEnabled(false);  // off until gained
      block.armorParts.emplace_back(&mesh);
    }
    if (springBone) block.springBone = &block.armorParts.back()->gameObject().AddComponent<host::SpringBone>();
    block.armorEnableVFX = &Flash(holder, std::get<2>(*meshes.begin()));
    return block;
  }
};

// Returns the death explosion.
host::ParticleSystem& Dress(Builder& b, host::GameObject& character, Armor& armor) {
  // A small person in a suit, its back to the camera: legs, the figure's own mesh as the
  // torso with the suit over it, arms reaching forward to where the guns are held, a head.
  for (float x : {-0.14f, 0.14f})
    b.Child(x < 0.0f ? "LegL" : "LegR", character, {x, 0.4f, 0.0f}, {0.22f, 0.4f, 0.22f})
        .AddComponent<host::MeshRenderer>(MeshShape::Cylinder, kSuitDark);
  b.Mesh("Figure", character, MeshShape::Capsule, kFigure, {0.0f, 1.13f, 0.0f}, {0.54f, 0.37f, 0.4f});
  armor.baseArmor =
      &b.Mesh("BaseArmor", character, MeshShape::Capsule, kSuit, {0.0f, 1.13f, 0.0f}, {0.58f, 0.4f, 0.44f});
  for (float x : {-0.36f, 0.36f}) {
    // From the shoulder, forward and a little down.
    host::GameObject& arm = b.Child(x < 0.0f ? "ArmL" : "ArmR", character, {x, 1.3f, 0.2f}, {0.15f, 0.24f, 0.15f});
    arm.node().SetLocalEulerAngles({115.0f, 0.0f, 0.0f});
    arm.AddComponent<host::MeshRenderer>(MeshShape::Capsule, kSuit);
  }
  host::GameObject& head = b.Child("Head", character, {0.0f, 1.72f, 0.0f}, Vec3(0.34f));
  head.AddComponent<host::MeshRenderer>(MeshShape::Sphere, kSkin);
  b.Child("Hair", head, {0.0f, 0.12f, -0.08f}, {1.04f, 0.86f, 1.0f})
      .AddComponent<host::MeshRenderer>(MeshShape::Sphere, kHair);

  // Two head parts, so the second block of a kind is taken by the second loot of that kind.
  armor._armorBlocks.push_back(b.Block(character, "Helmet", UpgradeType::head, true,
                                       {{MeshShape::Sphere, kPlate, {0.0f, 1.72f, 0.0f}, Vec3(0.42f)},
                                        {MeshShape::Box, kTrim, {0.0f, 2.0f, -0.05f}, {0.06f, 0.16f, 0.22f}}}));
  armor._armorBlocks.push_back(b.Block(character, "Visor", UpgradeType::head, false,
                                       {{MeshShape::Box, kTrim, {0.0f, 1.72f, 0.19f}, {0.32f, 0.1f, 0.06f}}}));
  armor._armorBlocks.push_back(b.Block(character, "Chestplate", UpgradeType::body, true,
                                       {{MeshShape::Box, kPlate, {0.0f, 1.22f, 0.05f}, {0.62f, 0.5f, 0.42f}},
                                        {MeshShape::Box, kTrim, {0.0f, 0.92f, 0.26f}, {0.1f, 0.22f, 0.04f}}}));
  armor._armorBlocks.push_back(b.Block(character, "Greaves", UpgradeType::leg, true,
                                       {{MeshShape::Cylinder, kPlate, {-0.15f, 0.35f, 0.0f}, {0.22f, 0.18f, 0.22f}},
                                        {MeshShape::Cylinder, kPlate, {0.15f, 0.35f, 0.0f}, {0.22f, 0.18f, 0.22f}}}));
  armor._armorBlocks.push_back(b.Block(character, "Gauntlets", UpgradeType::hand, false,
                                       {{MeshShape::Box, kPlate, {-0.42f, 1.0f, 0.1f}, Vec3(0.16f)},
                                        {MeshShape::Box, kPlate, {0.42f, 1.0f, 0.1f}, Vec3(0.16f)}}));
  // A sixth part, so the guns can reach beam mode: their damage doubles at the sixth upgrade.
  armor._armorBlocks.push_back(b.Block(character, "Pauldrons", UpgradeType::body, false,
                                       {{MeshShape::Sphere, kPlate, {-0.36f, 1.42f, 0.0f}, {0.24f, 0.16f, 0.24f}},
                                        {MeshShape::Sphere, kPlate, {0.36f, 1.42f, 0.0f}, {0.24f, 0.16f, 0.24f}}}));

  host::ParticleSystem& explosion =
      b.Child("DeathExplosion", character, {0.0f, 1.0f, 0.0f}).AddComponent<host::ParticleSystem>();
  explosion.duration = 1.2f;
  explosion.startColor = {1.0f, 0.45f, 0.1f, 1.0f};
  explosion.startSize = 0.35f;
  explosion.startSpeed = 4.0f;
  explosion.emissionCount = 60;
  explosion.blend = host::ParticleBlend::Additive;

  // Loose pieces at the shoulders and knees, clear of the character's capsule so they leave
  // it cleanly; they fall under gravity once flung.
  for (Vec3 at :
       {Vec3(-0.55f, 1.45f, 0.0f), Vec3(0.55f, 1.45f, 0.0f), Vec3(-0.5f, 0.45f, 0.0f), Vec3(0.5f, 0.45f, 0.0f)}) {
    host::GameObject& mount = b.Child("DropMount", character, at);
    host::GameObject& piece = b.Child("DropPiece", mount, Vec3(0.0f), Vec3(0.2f));
    piece.AddComponent<host::MeshRenderer>(MeshShape::Box, kSuit);
    piece.AddComponent<host::BoxCollider>();
    host::Rigidbody& body = piece.AddComponent<host::Rigidbody>();
    body.SetMass(0.5f);
    body.SetUseGravity(true);
    body.SetKinematic(true);
    piece.SetActive(false);
    armor.armorToDrop.emplace_back(&body);
  }
  return explosion;
}

}  // namespace

PlayerRig BuildPlayerRig(host::Scene& scene, host::Node& uiRoot) {
  Builder b{scene};
  host::Joystick& joystick = scene.CreateObject("Joystick", &uiRoot).AddComponent<host::Joystick>();

  host::GameObject& root = scene.CreateTemplate("Player");
  host::GameObject& rig = b.Child("CenterOfPlayerMovement", root);
  host::GameObject& camera = b.Child("Camera", rig, PlayerView::kCameraOffset);
  camera.node().SetLocalEulerAngles({PlayerView::kCameraPitch, 0.0f, 0.0f});
  host::Camera& view = camera.AddComponent<host::Camera>();
  camera.AddComponent<CameraShake>().camera = &view;
  host::GameObject& aim = b.Child("AimPivot", rig, {0.0f, 1.2f, 0.0f});
  host::GameObject& target = b.Child("Target", aim, {0.0f, 0.0f, 4.0f});
  target.AddComponent<host::MeshRenderer>(MeshShape::Sphere, Color{0.0f, 0.0f, 0.0f, 0.8f});
  host::GameObject& bodyTarget = b.Child("BodyTarget", rig, {0.0f, 0.0f, 3.0f});

  host::GameObject& character = b.Child("Character", rig);
  Armor& armor = character.AddComponent<Armor>();
  Body& body = character.AddComponent<Body>();
  host::Rigidbody& rigidbody = character.AddComponent<host::Rigidbody>();
  rigidbody.SetMass(70.0f);
  rigidbody.SetKinematic(true);
  rigidbody.SetUseGravity(false);
  host::CapsuleCollider& capsule = character.AddComponent<host::CapsuleCollider>();
  capsule.SetRadius(PlayerView::kCharacterRadius);
  capsule.SetHeight(1.8f);
  capsule.SetCenter({0.0f, 0.9f, 0.0f});
  host::ParticleSystem& explosion = Dress(b, character, armor);

  armor.playerBody = &body;
  body.joystick = &joystick;
  body.playerRigidbody = &rigidbody;
  body._target = &bodyTarget.node();
  body.deathExplosion = &explosion;

  Controller& controller = b.Child("PlayerController", root).AddComponent<Controller>();
  controller.joystick = &joystick;
  controller.aim = &aim.node();
  controller.target = &target.node();
  controller.playerBody = &body;
  controller.centerOfPlayerMovement = &rig.node();
  controller.camera = &camera.node();
  // A finger expects the view to stop when it lifts: the movement fades in about a tenth of a
  // second and the orbit's ease is short, so the view is still within a third of a second.
  controller.slowDownSpeed = 40.0f;
  controller._smoothTime = 0.1f;
  // The marker follows the finger about one to one, and reaches ~170 px either way from the
  // centre of a 540 px wide screen (a level's side towers); past ~100 px of aim the rig orbits.
  controller.aimSpeed = 1.2f;
  controller.aimRotationYToMove = {-12.0f, 12.0f};
  controller.aimRotationXToMove = {-12.0f, 12.0f};
  controller.aimRotationYMinMax = {-20.0f, 20.0f};
  controller.aimRotationXMinMax = {-20.0f, 20.0f};

  host::GameObject& live = scene.Instantiate(root);
  PlayerRig out;
  out.controller = live.GetComponentInChildren<Controller>();
  out.body = live.GetComponentInChildren<Body>();
  out.armor = live.GetComponentInChildren<Armor>();
  out.joystick = &joystick;
  out.camera = live.GetComponentInChildren<host::Camera>();
  if (Controller* c = out.controller.Get()) out.rig = c->centerOfPlayerMovement;
  return out;
}

}  // namespace content
