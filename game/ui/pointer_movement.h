// PointerMovement: the tutorial pointer. For now only its game-wide channel is declared here;
// the rest of the class comes with the tutorial feature.
#pragma once

#include "game/flow/signal.h"
#include "host/core/component.h"

class PointerMovement : public host::Component {
 public:
  HOST_COMPONENT(PointerMovement)

  /// The player touched the screen (or the tutorial ran out): enemy guns wake up.
  static constinit inline Signal<> playerFirstInput{"PointerMovement::playerFirstInput"};
};
