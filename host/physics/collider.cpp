/*
 * Ties a collider's life to the physics world: enabling, disabling, changed settings and
 * destruction are all passed on to detail::WorldState.
 */
#include "host/physics/collider.h"

#include "host/physics/detail/bullet_impl.h"

namespace host {

Collider::Collider(Shape shape)
    : Component(HostKind::Collider), shape_(shape), state_(std::make_unique<detail::ColliderState>()) {}

// The copy gets its own fresh state, so it is not in the world until enlisted itself.
Collider::Collider(const Collider& other)
    : Component(other),
      shape_(other.shape_),
      center_(other.center_),
      isTrigger_(other.isTrigger_),
      state_(std::make_unique<detail::ColliderState>()) {}

// A scene torn down whole destroys components without OnDisable: leave the world here too.
Collider::~Collider() { detail::WorldState::Withdraw(*this); }

Rigidbody* Collider::attachedRigidbody() const { return state_->stage == detail::Stage::Live ? state_->body : nullptr; }

void Collider::SettingsChanged() { detail::WorldState::SettingsChanged(*this); }

void Collider::OnEnable() { detail::WorldState::Enlist(*this); }
// Destruction after this calls Withdraw again, so Withdraw must accept a collider that has already
// left.
void Collider::OnDisable() { detail::WorldState::Withdraw(*this); }

}  // namespace host
