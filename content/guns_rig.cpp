/*
 * Arms an already built player: it hangs guns, beam and arms on the character, then adds the
 * components that drive them. The order follows the references: nodes come first, then Guns, which
 * points at them, then the Animator, and last AnimationController, which needs the live Guns, the
 * Animator and both arms. One aim point, ActualTarget, is shared by Guns and the two LimbIKs, so
 * guns and arms work towards the same spot. Barrel hands back its mesh because Recoil needs those
 * nodes for its tracks.
 */
#include "content/guns_rig.h"

#include "game/player/animation_controller.h"
#include "game/player/armor.h"
#include "game/player/body.h"
#include "game/player/controller.h"
#include "game/shared/layers.h"
#include "game/weapons/guns.h"
#include "host/anim/animator.h"
#include "host/anim/limb_ik.h"
#include "host/fx/camera.h"
#include "host/fx/mesh_renderer.h"

#include <utility>

namespace content {
namespace {

using host::Color;
using host::MeshShape;
using host::Vec3;

constexpr Color kGunMetal{0.22f, 0.24f, 0.28f, 1.0f};
constexpr Color kMuzzle{0.3f, 0.9f, 1.0f, 1.0f};
constexpr Color kArm{0.55f, 0.58f, 0.62f, 1.0f};
constexpr Color kBeam{0.45f, 0.95f, 1.0f, 0.85f};

host::GameObject& Child(host::Scene& scene, host::GameObject& parent, const char* name, Vec3 at) {
  host::GameObject& o = scene.CreateObject(name, &parent.node());
  o.node().SetLocalPosition(at);
  return o;
}

host::GameObject& Mesh(host::Scene& scene, host::GameObject& parent, const char* name, MeshShape shape, Color color,
                       Vec3 at, Vec3 scale, Vec3 euler = Vec3(0.0f)) {
  host::GameObject& o = Child(scene, parent, name, at);
  o.node().SetLocalScale(scale);
  o.node().SetLocalEulerAngles(euler);
  o.AddComponent<host::MeshRenderer>(shape, color);
  return o;
}

// A barrel lying along its node's +Z, with a glowing muzzle; returns the mesh the recoil moves.
host::GameObject& Barrel(host::Scene& scene, host::GameObject& gun) {
  // The quarter turn about X lays the cylinder's long axis, its local Y, along the gun's Z.
  host::GameObject& barrel = Mesh(scene, gun, "Barrel", MeshShape::Cylinder, kGunMetal, {0.0f, 0.0f, 0.15f},
                                  {0.1f, 0.2f, 0.1f}, {90.0f, 0.0f, 0.0f});
  // As a child of the scaled barrel, the muzzle has its numbers multiplied: 1.0 along Y times 0.2
  // puts it 0.2 ahead of the barrel's centre, and 1.1 times 0.1 makes it 0.11 wide, a little proud
  // of the barrel.
  Mesh(scene, barrel, "Muzzle", MeshShape::Cylinder, kMuzzle, {0.0f, 1.0f, 0.0f}, {1.1f, 0.1f, 1.1f});
  return barrel;
}

host::AnimationClip Recoil(host::GameObject& left, host::GameObject& right) {
  host::AnimationClip clip;
  clip.length = 0.3f;
  for (host::GameObject* barrel : {&left, &right}) {
    host::AnimationTrack track;
    track.node = &barrel->node();
    // A quick kick back in 0.05, then a slower return over the remaining 0.25. The first and last
    // keys are equal, so one pass can run into the next without a jump.
    track.keys = {{0.0f, Vec3(0.0f)}, {0.05f, {0.0f, 0.0f, -0.08f}}, {0.3f, Vec3(0.0f)}};
    clip.tracks.push_back(track);
  }
  return clip;
}

}  // namespace

GunsRig BuildGunsRig(host::Scene& scene, const PlayerRig& player) {
  Body* body = player.body.Get();
  Controller* controller = player.controller.Get();
  host::Node* rig = player.rig.Get();
  // Checked before anything is created, so a player lacking one of these gets an empty GunsRig and
  // the scene is left untouched.
  if (!body || !controller || !rig) return {};
  host::GameObject& character = body->gameObject();
  character.SetLayer(game::layers::kPlayer);

  // A sibling of the rig, not its child, so turning the rig does not drag the point along.
  host::GameObject& actualTarget = scene.CreateObject("ActualTarget", rig->parent());
  actualTarget.node().SetPosition(rig->position() + rig->forward() * 20.0f);

  // The parts are plain objects, made live; the two components are then added whole, as
  // copies of filled-in originals, so their creation sees every reference set.
  host::GameObject& left = Child(scene, character, "LeftGun", {-0.45f, 1.05f, 0.3f});
  host::GameObject& right = Child(scene, character, "RightGun", {0.45f, 1.05f, 0.3f});
  host::GameObject& leftBarrel = Barrel(scene, left);
  host::GameObject& rightBarrel = Barrel(scene, right);
  host::GameObject& beam = Child(scene, character, "Beam", {0.0f, 1.05f, 0.3f});
  // The box is 20 long and centred at 10, so it runs from the Beam node itself to 20 ahead; change
  // both numbers together.
  Mesh(scene, beam, "Ray", MeshShape::Box, kBeam, {0.0f, 0.0f, 10.0f}, {0.12f, 0.12f, 20.0f});
  beam.SetActive(false);

  using namespace game::layers;
  Guns guns;
  guns.leftGun = &left.node();
  guns.rightGun = &right.node();
  guns.target = controller->target;
  guns.actualTarget = &actualTarget.node();
  guns.beam = &beam;
  // The camera is optional, unlike the three references checked at the top.
  if (host::Camera* camera = player.camera.Get()) guns.camera = &camera->node();
  // One bit per layer; a layer added to the game is not ignored until its bit is joined here.
  guns.IgnoreMe = Bit(kPlayer) | Bit(kLaser) | Bit(kProjectile) | Bit(kTnt) | Bit(kPickup) | Bit(kBlast);
  guns.armor = player.armor;
  guns.center = controller->aim;
  Guns& liveGuns = character.AddComponent<Guns>(guns);

  host::Animator& animator = character.AddComponent<host::Animator>();
  // These names must agree with AnimationController::ShootRate and IsShooting, which the state and
  // transitions below use.
  animator.AddParameter("isShooting", host::AnimatorParameterKind::Bool);
  animator.AddParameter("shootRate", host::AnimatorParameterKind::Float);
  host::AnimatorState idle;
  idle.name = "Idle";
  idle.clip.length = 1.0f;
  const int idleState = animator.AddState(idle);
  host::AnimatorState shooting;
  shooting.name = "Shooting";
  shooting.clip = Recoil(leftBarrel, rightBarrel);
  shooting.speedParameter = AnimationController::ShootRate;
  const int shootingState = animator.AddState(shooting);
  // The two transitions test opposite values of one flag, so they can never both hold and bounce
  // between the states.
  animator.AddTransition(
      {idleState, shootingState, {{AnimationController::IsShooting, host::AnimatorCondition::Mode::IfTrue}}});
  animator.AddTransition(
      {shootingState, idleState, {{AnimationController::IsShooting, host::AnimatorCondition::Mode::IfFalse}}});

  AnimationController animation;
  animation.armor = player.armor;
  // Points at the component on the character, not at the local guns, which is gone once this
  // function returns.
  animation.playerGuns = &liveGuns;
  animation.playerBody = body;
  animation.playerAnimator = &animator;
  for (auto [name, x] : {std::pair{"LeftArm", -0.3f}, std::pair{"RightArm", 0.3f}}) {
    host::GameObject& arm = Child(scene, character, name, {x, 1.3f, 0.0f});
    Mesh(scene, arm, "Forearm", MeshShape::Capsule, kArm, {0.0f, 0.0f, 0.25f}, {0.12f, 0.15f, 0.12f},
         {90.0f, 0.0f, 0.0f});
    host::LimbIK& ik = arm.AddComponent<host::LimbIK>();
    ik.bone = &arm.node();
    ik.target = &actualTarget.node();
    ik.weight = 0.6f;
    // Left off here; the controller gets each limb through its limbs list, left arm first.
    ik.SetEnabled(false);
    animation.limbs.emplace_back(&ik);
  }
  GunsRig out;
  out.guns = &liveGuns;
  out.animation = &character.AddComponent<AnimationController>(animation);
  return out;
}

}  // namespace content
