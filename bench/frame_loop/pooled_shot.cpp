/*
 * Registers a shot on enable, undoes it on disable, and runs the baseline's Update loop.
 */
#include "pooled_shot.h"

#include "update_system/update_system.h"

namespace bench {

void PooledShot::OnEnable() {
  if (channel) channel->Subscribe<&PooledShot::OnPing>(*this);
  UpdateSys::UpdateSystem::StartUpdate(this);
}

void PooledShot::OnDisable() {
  // Must see the same channel OnEnable did, so the pointer may not change while enabled.
  if (channel) channel->Unsubscribe<&PooledShot::OnPing>(*this);
  UpdateSys::UpdateSystem::StopUpdate(this);
}

void PlainUpdates(const std::vector<host::Component*>& components) {
  for (host::Component* c : components) c->Update();
}

}  // namespace bench
