/*
 * Tests at run time which updatable interfaces an object implements and makes one start or stop
 * call for each match.
 */
#include "update_system/update_system_ext.h"

namespace UpdateSys {

// The tests are independent, so one object may enter several phases. Called from a base class
// constructor, the casts miss interfaces that only a derived class adds.
void UpdateSystemExt::StartAllUpdates(IAnyUpdatable& element) {
  if (auto* x = dynamic_cast<IUpdatable*>(&element)) StartUpdate(x);
  if (auto* x = dynamic_cast<ISecondUpdatable*>(&element)) StartSecondUpdate(x);
  if (auto* x = dynamic_cast<IFixedUpdatable*>(&element)) StartFixedUpdate(x);
  if (auto* x = dynamic_cast<ILateUpdatable*>(&element)) StartLateUpdate(x);
  if (auto* x = dynamic_cast<ITickUpdatable*>(&element)) StartTickUpdate(x);
}

void UpdateSystemExt::StopAllUpdates(IAnyUpdatable& element) {
  if (auto* x = dynamic_cast<IUpdatable*>(&element)) StopUpdate(x);
  if (auto* x = dynamic_cast<ISecondUpdatable*>(&element)) StopSecondUpdate(x);
  if (auto* x = dynamic_cast<IFixedUpdatable*>(&element)) StopFixedUpdate(x);
  if (auto* x = dynamic_cast<ILateUpdatable*>(&element)) StopLateUpdate(x);
  if (auto* x = dynamic_cast<ITickUpdatable*>(&element)) StopTickUpdate(x);
}

void UpdateSystemExt::StartComponentUpdates(host::Component& component) {
  if (auto* x = dynamic_cast<IUpdatable*>(&component)) StartUpdate(x);
  if (auto* x = dynamic_cast<IFixedUpdatable*>(&component)) StartFixedUpdate(x);
  if (auto* x = dynamic_cast<ILateUpdatable*>(&component)) StartLateUpdate(x);
}

// Leaves second-update and tick registrations in place, so a component started as IAnyUpdatable
// must be stopped as IAnyUpdatable too.
void UpdateSystemExt::StopComponentUpdates(host::Component& component) {
  if (auto* x = dynamic_cast<IUpdatable*>(&component)) StopUpdate(x);
  if (auto* x = dynamic_cast<IFixedUpdatable*>(&component)) StopFixedUpdate(x);
  if (auto* x = dynamic_cast<ILateUpdatable*>(&component)) StopLateUpdate(x);
}

}  // namespace UpdateSys
