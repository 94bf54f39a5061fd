// Guns: the player's twin guns. For now only their game-wide channel is declared here; the
// rest of the class comes with the weapons feature.
#pragma once

#include "game/flow/signal.h"
#include "host/core/component.h"

class Guns : public host::Component {
 public:
  HOST_COMPONENT(Guns)

  /// The guns got strong enough to shoot destroyable blocks out.
  static constinit inline Signal<> enableBlockDestroy{"Guns::enableBlockDestroy"};
};
