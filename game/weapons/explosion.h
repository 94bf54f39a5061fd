// Explosion: a blast volume. Whatever enters it takes `damage`: the player's body, and enemies
// that are not bosses (bosses shrug blasts off).
#pragma once

#include "host/core/component.h"
#include "host/physics/collider.h"

class Explosion : public host::Component {
 public:
  HOST_COMPONENT(Explosion)

  float damage = 3.0f;

  void OnTriggerEnter(host::Collider& other) override;
};
