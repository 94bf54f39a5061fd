// Controller: the player's orbit movement and aim. For now only its game-wide channel is
// declared here; the rest of the class comes with the player feature.
#pragma once

#include "game/flow/signal.h"
#include "host/core/component.h"

class Controller : public host::Component {
 public:
  HOST_COMPONENT(Controller)

  /// The player body's node, sent at every level load once the player is placed.
  static constinit inline Signal<host::Node*> sendPlayerTransform{"Controller::sendPlayerTransform"};
};
