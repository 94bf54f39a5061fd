// Killer: a hostage's guard. Any touch of the player's shots, the beam or its damage volume,
// or a strike by a falling block, kills it once: a coin burst, the guard hidden, IsKilled
// published (its hostage goes free, a pickup it carries shows). A guard is not one of the
// level's enemies and pays nothing itself.
#pragma once

#include "game/flow/signal.h"
#include "host/core/component.h"

class Killer : public host::Component {
 public:
  HOST_COMPONENT(Killer)

  /// Published once, when the guard dies.
  Signal<> IsKilled;
  bool isKilled = false;

  void OnTriggerEnter(host::Collider& other) override;
  void OnCollisionEnter(host::Collision& collision) override;

 private:
  void KillKiller();
};
