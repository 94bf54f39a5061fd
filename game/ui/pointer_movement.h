// PointerMovement: the tutorial pointer of the in-game screen. It glides in a loop through
// its points, showing where to swipe, until the player touches the screen; 3 s of frame time
// after the first touch it hides its own object. Every touch while it is shown, and its
// hiding, publish playerFirstInput: the enemies' guns wake up on it. Driven by the host's own
// per-frame callback. The scene owns the pointer graphic and the points.
//
// With no points the pointer stays where it is (touches and hiding work as ever); a target
// index left past a list that shrank starts the loop again.
#pragma once

#include <vector>

#include "game/flow/signal.h"
#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/ref.h"

class PointerMovement : public host::Component {
 public:
  HOST_COMPONENT(PointerMovement)

  /// The player touched the screen (or the tutorial ran out): enemy guns wake up.
  static constinit inline Signal<> playerFirstInput{"PointerMovement::playerFirstInput"};

  // Scene values, in declaration order.
  /// The graphic that moves.
  host::Ref<host::Node> pointer;
  /// Units per second.
  float pointerSpeed = 5.0f;
  /// The loop of targets, in order.
  std::vector<host::Ref<host::Node>> points;

 private:
  int _count = 0;
  float timer = 3.0f;
  bool _disableTutor = false;

 public:
  static constexpr float kHideSeconds = 3.0f;
  /// Closer than this to its target, the pointer takes the next one.
  static constexpr float kReachDistance = 0.2f;

  int target() const { return _count; }
  float hideTimer() const { return timer; }
  bool counting() const { return _disableTutor; }

  void OnEnable() override;
  void Update() override;
};
