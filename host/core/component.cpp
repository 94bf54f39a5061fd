/*
 * Passes a component's requests on to its scene's lifecycle and routine scheduler. Without an
 * owner, or on a template, switching only stores the flag and the routine calls do nothing.
 */
#include "host/core/component.h"

#include "host/core/game_object.h"
#include "host/core/scene.h"

namespace host {

// owner_, record_ and live_ keep their defaults, so a copy belongs to no object until Bind.
Component::Component(const Component& other)
    : Object(other), phases_(other.phases_), hostKind_(other.hostKind_), enabled_(other.enabled_) {}

Node& Component::node() const { return owner_->node(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Refresh reads enabled_, so the flag is stored first; OnEnable or OnDisable may run inside this
  // call.
  if (owner_ && !owner_->isTemplate()) owner_->scene().lifecycle().Refresh(*this);
}

bool Component::isActiveAndEnabled() const {
  return owner_ && !owner_->isTemplate() && owner_->scene().lifecycle().IsLive(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // An inactive owner, or one on its way out, runs nothing.
  if (!owner_ || owner_->isTemplate() || !owner_->activeInHierarchy() || owner_->destroyPending()) return {};
  return owner_->scene().routines().Start(std::move(routine), Id());
}

void Component::StopRoutine(RoutineHandle handle) {
  if (owner_ && !owner_->isTemplate()) owner_->scene().routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (owner_ && !owner_->isTemplate()) owner_->scene().routines().StopAllOf(Id());
}

}  // namespace host
