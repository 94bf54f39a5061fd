/*
 * Turns a level's hostage records into objects in two passes. The first places the hostage and
 * guard figures and notes them in Figures; the second gives them colliders, bodies, animators and
 * scripts, and links each Hostage to its Killer, its two animators and its jump point. Records and
 * noted figures are matched by index, so both passes follow data.hostages. The Killers come back
 * in that same order, which lets a health pickup find its guard by a plain index.
 */
#include "content/level/hostages.h"

#include "content/detail/build_kit.h"
#include "content/detail/figures.h"
#include "content/detail/state_shows.h"
#include "game/hostages/hostage.h"
#include "game/hostages/killer.h"
#include "game/shared/layers.h"
#include "host/anim/animator.h"
#include "host/fx/mesh_renderer.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"

namespace content {
namespace {

using detail::Child;
using host::MeshShape;
using host::Vec3;
using namespace game::layers;

constexpr host::Color kCanopy{0.95f, 0.95f, 0.98f, 1.0f};

// Made in the first pass, played in the second.
struct Figures {
  host::GameObject* hostage;
  // The object the hostage's clips turn and shift; the body and the colliders go on `hostage`
  // instead.
  host::GameObject* hostageFigure;
  host::GameObject* guard;
};

// Gives a placed guard its physics and its Killer. The box is 1.7 high and centred at 0.85, half
// of that, so its underside lies at the object's origin, at the feet.
Killer& AddGuard(host::GameObject& guard) {
  host::BoxCollider& box = guard.AddComponent<host::BoxCollider>();
  box.SetSize({0.6f, 1.7f, 0.6f});
  box.SetCenter({0.0f, 0.85f, 0.0f});
  host::Rigidbody& body = guard.AddComponent<host::Rigidbody>();
  body.SetMass(60.0f);
  // Physics may move the guard but not tip it over.
  body.SetConstraints(host::RigidbodyConstraints::FreezeRotation);
  return guard.AddComponent<Killer>();
}

/// The parachute's animator: closed until "openParachute"; the canopy shows while open.
host::Animator& AddParachute(host::Scene& scene, host::GameObject& hostage) {
  host::GameObject& chute = Child(scene, hostage, "Parachute", {0.0f, 2.4f, 0.0f});
  host::MeshRenderer& canopy = chute.AddComponent<host::MeshRenderer>(MeshShape::Sphere, kCanopy);
  chute.node().SetLocalScale({1.8f, 0.5f, 1.8f});
  // Hidden from the start, to agree with the Closed state.
  canopy.SetEnabled(false);
  host::Animator& chuteAnim = chute.AddComponent<host::Animator>();
  chuteAnim.AddParameter("openParachute", host::AnimatorParameterKind::Trigger);
  const int closed = chuteAnim.AddState({"Closed", {}});
  const int open = chuteAnim.AddState({"Open", {}});
  // There is no transition back, so a parachute that has opened stays in Open.
  chuteAnim.AddTransition({closed, open, {{Hostage::Parachute, host::AnimatorCondition::Mode::Trigger}}});
  detail::StateShows& shows = chute.AddComponent<detail::StateShows>();
  shows.animator = &chuteAnim;
  shows.state = open;
  shows.renderer = &canopy;
  return chuteAnim;
}

/// Held (a sway) -> released (a hop whose end starts the run) -> glide (leaning forward).
void AddHostageStates(host::Animator& anim, host::GameObject& figure, Hostage& hostage) {
  anim.AddParameter("released", host::AnimatorParameterKind::Trigger);
  anim.AddParameter("jump", host::AnimatorParameterKind::Trigger);
  // The sway leans to 6 degrees at 0.6 s and is back at 0 at 1.2 s, the clip's full length, so it
  // repeats without a jerk.
  host::AnimatorState held{"Held", {}};
  held.clip.length = 1.2f;
  host::AnimatorState released{"Released", {}};
  released.clip.length = 0.6f;
  // Played once: a looping clip would hop again and pass the StartRunning event on every round.
  released.clip.loop = false;
  host::AnimatorState glide{"Glide", {}};
  held.clip.tracks.push_back({&figure.node(),
                              host::AnimationTrack::Property::LocalEulerAngles,
                              {{0.0f, Vec3(0.0f)}, {0.6f, {0.0f, 0.0f, 6.0f}}, {1.2f, Vec3(0.0f)}}});
  released.clip.tracks.push_back({&figure.node(),
                                  host::AnimationTrack::Property::LocalPosition,
                                  {{0.0f, Vec3(0.0f)}, {0.25f, {0.0f, 0.35f, 0.0f}}, {0.5f, Vec3(0.0f)}}});
  // A single key, so the figure holds a steady 10 degree pitch for as long as it glides.
  glide.clip.tracks.push_back(
      {&figure.node(), host::AnimationTrack::Property::LocalEulerAngles, {{0.0f, {10.0f, 0.0f, 0.0f}}}});
  // Set at 0.5 s, when the hop's last key brings the figure back to the ground, and not at the
  // clip's end at 0.6 s.
  released.clip.events.push_back(host::AnimationEvent::Bind<&Hostage::StartRunning>(0.5f, hostage));
  const int heldState = anim.AddState(held);
  const int releasedState = anim.AddState(released);
  const int glideState = anim.AddState(glide);
  anim.AddTransition({heldState, releasedState, {{Hostage::Released, host::AnimatorCondition::Mode::Trigger}}});
  // Glide is reached only through Released; the jump trigger has no transition out of Held.
  anim.AddTransition({releasedState, glideState, {{Hostage::Jump, host::AnimatorCondition::Mode::Trigger}}});
}

// The second pass for one hostage. The guard's Killer is made first because the Hostage is given a
// pointer to it.
Killer& MakeHostagePlay(host::Scene& scene, host::GameObject& root, const Figures& made, const HostageData& data) {
  Killer& killer = AddGuard(*made.guard);
  host::GameObject& h = *made.hostage;
  // A child of root and not of the hostage, so the target stays put while the hostage moves.
  host::GameObject& jump = Child(scene, root, "JumpPoint-" + data.id, data.jumpPoint);
  h.SetLayer(kHostage);
  host::CapsuleCollider& capsule = h.AddComponent<host::CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.6f);
  capsule.SetCenter({0.0f, 0.8f, 0.0f});
  // The trigger reaches a little outside the solid capsule: 0.35 to each side against a radius of
  // 0.3.
  host::BoxCollider& volume = h.AddComponent<host::BoxCollider>();
  volume.SetSize({0.7f, 1.7f, 0.7f});
  volume.SetCenter({0.0f, 0.85f, 0.0f});
  volume.SetTrigger(true);
  host::Rigidbody& body = h.AddComponent<host::Rigidbody>();
  body.SetMass(50.0f);
  body.SetConstraints(host::RigidbodyConstraints::FreezeRotation);
  host::Animator& chuteAnim = AddParachute(scene, h);

  host::Animator& anim = h.AddComponent<host::Animator>();
  Hostage& hostage = h.AddComponent<Hostage>();
  hostage.speed = data.speed;
  hostage.jumpTransform = &jump.node();
  hostage.rewardForHostage = data.rewardForHostage;
  hostage._killer = &killer;
  hostage.hostageAnim = &anim;
  hostage.parachuteAnim = &chuteAnim;
  hostage._rigidbody = &body;
  // Comes after the Hostage component exists, since the Released clip's event is bound to it.
  AddHostageStates(anim, *made.hostageFigure, hostage);
  return killer;
}

}  // namespace

std::vector<Killer*> BuildHostages(host::Scene& scene, host::GameObject& root, const LevelData& data) {
  std::vector<Figures> made;
  made.reserve(data.hostages.size());
  for (const HostageData& h : data.hostages) {
    host::GameObject& hostage = detail::Place(scene, root, h.id, h.position, h.yaw);
    host::GameObject& figure = detail::AddPersonParts(scene, hostage, detail::PersonKind::Hostage);
    host::GameObject& guard = detail::Place(scene, root, h.guard.id, h.guard.position, h.guard.yaw);
    // The guard's figure is not kept, as no clip here moves it.
    detail::AddPersonParts(scene, guard, detail::PersonKind::Guard);
    made.push_back({&hostage, &figure, &guard});
  }
  std::vector<Killer*> killers;
  killers.reserve(made.size());
  // Entry i of `made` came from data.hostages[i], so the two stay paired, and killers[i] is the
  // guard of hostage i.
  for (std::size_t i = 0; i < made.size(); ++i)
    killers.push_back(&MakeHostagePlay(scene, root, made[i], data.hostages[i]));
  return killers;
}

}  // namespace content
