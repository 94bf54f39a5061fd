// UpdateSystemExt: the registration helpers all game code goes through. The single-phase
// helpers forward to UpdateSystem or TickUpdateSystem; StartAllUpdates/StopAllUpdates test
// which updatable interfaces an object implements and (un)register it in each of them.
// Given a host component, the multi-phase helpers cover only the update, fixed and late
// phases; to reach every phase of a component, pass it as IAnyUpdatable. Stateless.
#pragma once

#include <concepts>

#include "host/core/component.h"
#include "update_system/tick_update_system.h"
#include "update_system/update_system.h"
#include "update_system/updatable.h"

namespace UpdateSys {

class UpdateSystemExt {
 public:
  UpdateSystemExt() = delete;

  static void StartUpdate(IUpdatable& element) { UpdateSystem::StartUpdate(&element); }
  static void StartUpdate(IUpdatable* element) { UpdateSystem::StartUpdate(element); }
  static void StopUpdate(IUpdatable& element) { UpdateSystem::StopUpdate(&element); }
  static void StopUpdate(IUpdatable* element) { UpdateSystem::StopUpdate(element); }
  static void StartFixedUpdate(IFixedUpdatable& element) { UpdateSystem::StartFixedUpdate(&element); }
  static void StartFixedUpdate(IFixedUpdatable* element) { UpdateSystem::StartFixedUpdate(element); }
  static void StopFixedUpdate(IFixedUpdatable& element) { UpdateSystem::StopFixedUpdate(&element); }
  static void StopFixedUpdate(IFixedUpdatable* element) { UpdateSystem::StopFixedUpdate(element); }
  static void StartLateUpdate(ILateUpdatable& element) { UpdateSystem::StartLateUpdate(&element); }
  static void StartLateUpdate(ILateUpdatable* element) { UpdateSystem::StartLateUpdate(element); }
  static void StopLateUpdate(ILateUpdatable& element) { UpdateSystem::StopLateUpdate(&element); }
  static void StopLateUpdate(ILateUpdatable* element) { UpdateSystem::StopLateUpdate(element); }
  static void StartSecondUpdate(ISecondUpdatable& element) { UpdateSystem::StartSecondUpdate(&element); }
  static void StartSecondUpdate(ISecondUpdatable* element) { UpdateSystem::StartSecondUpdate(element); }
  static void StopSecondUpdate(ISecondUpdatable& element) { UpdateSystem::StopSecondUpdate(&element); }
  static void StopSecondUpdate(ISecondUpdatable* element) { UpdateSystem::StopSecondUpdate(element); }
  static void StartTickUpdate(ITickUpdatable& element) { TickUpdateSystem::StartTickUpdate(&element); }
  static void StartTickUpdate(ITickUpdatable* element) { TickUpdateSystem::StartTickUpdate(element); }
  static void StopTickUpdate(ITickUpdatable& element) { TickUpdateSystem::StopTickUpdate(&element); }
  static void StopTickUpdate(ITickUpdatable* element) { TickUpdateSystem::StopTickUpdate(element); }

  /// Registers in every phase the object implements: update, second, fixed, late, tick.
  static void StartAllUpdates(IAnyUpdatable& element);
  static void StartAllUpdates(IAnyUpdatable* element) { StartAllUpdates(*element); }
  static void StopAllUpdates(IAnyUpdatable& element);
  static void StopAllUpdates(IAnyUpdatable* element) { StopAllUpdates(*element); }

  /// For a component: update, fixed and late only, never second update or tick. Chosen over
  /// the IAnyUpdatable overload whenever the argument is a component.
  template <std::derived_from<host::Component> C>
  static void StartAllUpdates(C& component) {
    StartComponentUpdates(component);
  }
  template <std::derived_from<host::Component> C>
  static void StartAllUpdates(C* component) {
    StartComponentUpdates(*component);
  }
  template <std::derived_from<host::Component> C>
  static void StopAllUpdates(C& component) {
    StopComponentUpdates(component);
  }
  template <std::derived_from<host::Component> C>
  static void StopAllUpdates(C* component) {
    StopComponentUpdates(*component);
  }

 private:
  static void StartComponentUpdates(host::Component& component);
  static void StopComponentUpdates(host::Component& component);
};

}  // namespace UpdateSys
