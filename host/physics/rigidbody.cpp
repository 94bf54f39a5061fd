/*
 * Backs each Rigidbody with a Bullet body that exists from construction on, in a world or not.
 * Setters store the setting, then ApplySettings writes the whole set into Bullet again; velocities
 * live in the Bullet body alone. OnEnable and OnDisable enlist and withdraw the body, and a change
 * to a live one goes through Woken, which lists it for the world's next step.
 */
#include "host/physics/rigidbody.h"

#include <algorithm>

#include "host/physics/detail/bullet_impl.h"

namespace host {
namespace detail {

BodyState::BodyState(Rigidbody& rb)
    : owner(&rb), body(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &empty)) {
  // Before setMotionState, which asks the motion state for its pose at once and so reads through
  // this pointer.
  motion.owner = this;
  body.setMotionState(&motion);
}

void BodyMotion::getWorldTransform(btTransform& t) const { t = owner->body.getWorldTransform(); }
// Notes only who moved: PullBodies reads the pose from the body itself after the step.
void BodyMotion::setWorldTransform(const btTransform&) { owner->world->notified.push_back(owner); }

// PushBodies visits listed bodies only, so a body woken in Bullet without this would be missed
// there.
void BodyState::Woken() {
  if (stage == Stage::Live) world->Touch(*this);
}

void BodyState::ApplySettings() {
  const Rigidbody& rb = *owner;
  const bool kinematic = rb.isKinematic();
  // Read before the flags change below, as the last branch needs the old state.
  const bool wasKinematic = body.isKinematicObject();
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);

  const RigidbodyConstraints c = rb.constraints();
  auto free = [c](RigidbodyConstraints axis) { return Has(c, axis) ? 0.0f : 1.0f; };
  using RC = RigidbodyConstraints;
  body.setLinearFactor({free(RC::FreezePositionX), free(RC::FreezePositionY), free(RC::FreezePositionZ)});
  body.setAngularFactor({free(RC::FreezeRotationX), free(RC::FreezeRotationY), free(RC::FreezeRotationZ)});

  if (kinematic) {
    body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
  } else {
    const float mass = std::max(rb.mass(), 1e-4f);
    // Two fifths of mass times radius squared: 0.4 * 0.25 = 0.1 for each unit of mass.
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball of radius 0.5 when shapeless
    if (body.getCollisionShape() != &empty) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  }
  // Keeps Bullet from putting the world's gravity over this body's own when it is added.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Must follow setMassProps: Bullet keeps gravity as a force made with the current mass, so mass
  // 2 gives -19.62 along y.
  body.setGravity(rb.useGravity() && !kinematic ? kGravity : btVector3(0.0f, 0.0f, 0.0f));
  body.updateInertiaTensor();
  if (wasKinematic && !kinematic) {
    // Kinematic bodies are left asleep while they stand; a freed one must fall at once.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
    Woken();
  }
}

}  // namespace detail

Rigidbody::Rigidbody() : Component(HostKind::Rigidbody), state_(std::make_unique<detail::BodyState>(*this)) {
  state_->ApplySettings();
}

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      constraints_(other.constraints_),
      state_(std::make_unique<detail::BodyState>(*this)) {
  // Here, not in BodyState's constructor, so that it reads the copied settings.
  state_->ApplySettings();
}

Rigidbody::~Rigidbody() { detail::WorldState::Withdraw(*this); }

void Rigidbody::OnEnable() { detail::WorldState::Enlist(*this); }
void Rigidbody::OnDisable() { detail::WorldState::Withdraw(*this); }

void Rigidbody::SettingsChanged() {
  state_->ApplySettings();
  if (!isKinematic_) state_->body.activate(true);
  state_->Woken();
}

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  SettingsChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
  // An unchanged value must not mark the body dirty and have it rebuilt.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  SettingsChanged();
  detail::WorldState::MarkDirty(*state_);  // its collision group changes: back into Bullet before the next step
}

void Rigidbody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  SettingsChanged();
}

Vec3 Rigidbody::velocity() const { return detail::ToHost(state_->body.getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vec3& v) {
  // Bullet applies the factor to forces and impulses but not here: with y frozen, (3, 4, 0)
  // becomes (3, 0, 0).
  state_->body.setLinearVelocity(detail::ToBt(v) * state_->body.getLinearFactor());
  if (!isKinematic_) state_->body.activate(true);
  state_->Woken();
}

Vec3 Rigidbody::angularVelocity() const { return detail::ToHost(state_->body.getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  state_->body.setAngularVelocity(detail::ToBt(w) * state_->body.getAngularFactor());
  if (!isKinematic_) state_->body.activate(true);
  state_->Woken();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& body = state_->body;
  const btVector3 f = detail::ToBt(force);
  // The same floor as in ApplySettings, so the products below cancel Bullet's division: at mass 2,
  // a VelocityChange of 3 is an impulse of 6 and adds 3.
  const float mass = std::max(mass_, 1e-4f);  // as the body was given it
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(f); break;
    case ForceMode::Impulse: body.applyCentralImpulse(f); break;
    case ForceMode::Acceleration: body.applyCentralForce(f * mass); break;
    case ForceMode::VelocityChange: body.applyCentralImpulse(f * mass); break;
  }
  body.activate(true);
  state_->Woken();
}

bool Rigidbody::IsSleeping() const {
  return !isKinematic_ && state_->inBullet && state_->body.getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (!isKinematic_) state_->body.activate(true);
  state_->Woken();
}

}  // namespace host
