/*
 * Moves a freed hostage by a per-frame step whose phase is held in two flags. Awake ties
 * ReleaseHostage to the guard's death, which sets released; StartRunning registers the step, which
 * waits, runs or glides by released and jumped. Killing, disabling or destroying the hostage
 * unregisters it.
 */
#include "game/hostages/hostage.h"

#include <glm/geometric.hpp>

#include "game/flow/currency.h"
#include "game/hostages/killer.h"
#include "game/objects/block.h"
#include "game/sound/sounds.h"
#include "host/core/time.h"
#include "host/math/motion.h"
#include "host/physics/collider.h"
#include "update_system/update_system_ext.h"

void Hostage::Awake() {
  if (Killer* killer = _killer.Get()) killer->IsKilled.Subscribe<&Hostage::ReleaseHostage>(this);
}

void Hostage::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }
void Hostage::OnDestroy() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

void Hostage::OnTriggerEnter(host::Collider& other) {
  const Block* block = other.GetComponent<Block>();
  if (block && block->_isDropped) KillHostage();
}

void Hostage::KillHostage() {
  UpdateSys::UpdateSystemExt::StopUpdate(this);
  gameObject().SetActive(false);
}

void Hostage::ReleaseHostage() {
  released = true;
  if (host::Rigidbody* body = _rigidbody.Get()) {
    // The step sets the node's position itself, so gravity and forces are taken off the body
    // first.
    body->SetUseGravity(false);
    body->SetKinematic(true);
    body->SetConstraints(host::RigidbodyConstraints::FreezePositionY | host::RigidbodyConstraints::FreezeRotation);
  }
  if (host::Animator* anim = hostageAnim.Get()) anim->SetTrigger(Released);
  // The step never turns the node, so this heading serves the glide as well.
  if (host::Node* jump = jumpTransform.Get()) node().LookAt(jump->position(), host::kUp);
  // Paid whether or not the hostage is still there: the guard's death decides.
  game::Sounds::Play(game::SoundId::HostageFreed, node().position());
  Currency::freeHostages += 1;
  Currency::increaseCurrencyForLevel.Publish(rewardForHostage);
}

void Hostage::StartRunning() { UpdateSys::UpdateSystemExt::StartUpdate(this); }

void Hostage::OnSystemUpdate(float) {
  if (!released) return;
  const float dt = host::Time::deltaTime();
  if (!jumped) {
    host::Node* jump = jumpTransform.Get();
    if (!jump) return;
    const host::Vec3 target = jump->position();
    if (glm::distance(node().position(), target) <= kJumpReach) {
      jumped = true;
      game::Sounds::Play(game::SoundId::Parachute, node().position());
      if (host::Animator* anim = parachuteAnim.Get()) anim->SetTrigger(Parachute);
      if (host::Animator* anim = hostageAnim.Get()) anim->SetTrigger(Jump);
      return;
    }
    node().SetPosition(host::MoveTowards(node().position(), target, speed * dt));
    return;
  }
  // The sum is not normalised: with a level forward, speed 3 and dt 0.02, it is 0.06 along each
  // axis, about 0.085 in all.
  node().Translate((node().forward() + host::Vec3(0.0f, -1.0f, 0.0f)) * dt * speed);
  // Tested before the subtraction, so the glide overruns a little: with dt 0.5 the timer reaches 0
  // on frame 20 and -0.5 on frame 21, and frame 22 ends it.
  if (timer < 0.0f) {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    gameObject().SetActive(false);
  } else {
    timer -= dt;
  }
}
