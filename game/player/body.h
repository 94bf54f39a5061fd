// Body: the player's health and death. For now only its game-wide channels are declared here;
// the rest of the class comes with the player feature.
#pragma once

#include "game/flow/signal.h"
#include "host/core/component.h"

class Body : public host::Component {
 public:
  HOST_COMPONENT(Body)

  /// A health value of the player (published before and after each change).
  static constinit inline Signal<float> sendPlayerHP{"Body::sendPlayerHP"};
  /// Brings a dead player back; nothing in the game publishes it.
  static constinit inline Signal<> revivePlayer{"Body::revivePlayer"};
};
