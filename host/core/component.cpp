#include "host/core/component.h"

#include "host/core/scene.h"

namespace host {

Component::Component(const Component& other) : Object(other), phases_(other.phases_), enabled_(other.enabled_) {}

Node& Component::node() const { return owner_->node(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_ && !owner_->isTemplate()) owner_->scene().RefreshLive(*this);
}

bool Component::isActiveAndEnabled() const { return live_; }

RoutineHandle Component::StartRoutine(Routine routine) {
  // An inactive owner, or one on its way out, runs nothing.
  if (!owner_ || owner_->isTemplate() || !owner_->activeInHierarchy() || owner_->destroyPending()) return {};
  return owner_->scene().AddRoutine(std::move(routine), Id(), false, DispatchPhase::Update);
}

void Component::StopRoutine(RoutineHandle handle) {
  if (owner_ && !owner_->isTemplate()) owner_->scene().StopRoutine(handle);
}

void Component::StopAllRoutines() {
  if (owner_ && !owner_->isTemplate()) owner_->scene().StopRoutinesOf(*this);
}

}  // namespace host
