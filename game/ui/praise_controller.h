// PraiseController: the praise phrases shown at special kills. For now only its game-wide
// channel is declared here; the rest of the class comes with the praise feature.
#pragma once

#include "game/flow/signal.h"
#include "host/core/component.h"

class PraiseController : public host::Component {
 public:
  HOST_COMPONENT(PraiseController)

  /// A special kill: true for a fallen block, false for a headshot.
  static constinit inline Signal<bool> isBoxDeath{"PraiseController::isBoxDeath"};
};
