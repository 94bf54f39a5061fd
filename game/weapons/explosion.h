// Explosion: a blast volume. Whatever enters it takes `damage`: the player's body, and enemies
// that are not bosses (bosses shrug blasts off).
#pragma once

#include "host/core/component.h"
#include "host/math/types.h"
#include "host/physics/collider.h"

class Explosion : public host::Component {
 public:
  HOST_COMPONENT(Explosion)

  float damage = 3.0f;

  void OnEnable() override;
  void OnTriggerEnter(host::Collider& other) override;

  /// Blasts gone off in the run so far, and where the last one was: for the view's shake,
  /// which reads them without a channel (so the trace is the same with it or without).
  static unsigned BlastCount() { return blasts_; }
  static host::Vec3 LastBlast() { return lastBlast_; }

 private:
  static inline unsigned blasts_ = 0;
  static inline host::Vec3 lastBlast_{0.0f};
};
