// UiPointer: the pointer as the UI sees it, between a frontend and the game's Input.
// Frontends (the window, scripted input) feed the pointer here instead of Input::FeedPointer.
// A press that begins on a button that accepts presses (the topmost one under it) belongs to
// that button: the game sees the pointer move but never sees that press. Released over the
// same button it is a click, delivered once in the update phase of the next frame, after the
// components' updates. Any other press goes on to Input unchanged.
//
// Static, run-long state; buttons are named by Ref, so a button destroyed while held or
// with a click pending is simply forgotten. Hit tests use Input::screenSize().
#pragma once

#include "host/math/types.h"

namespace host {

class Button;
class Scene;

class UiPointer {
 public:
  /// Starts the click delivery in the scene's update phase; call once, after the scene's own
  /// update-phase routines are started, so clicks come after the update dispatch.
  static void Attach(Scene& scene);

  /// Position in screen pixels, origin bottom-left; pressed: button 0 (or the first touch).
  static void Feed(const Vec2& position, bool pressed);

  /// The button under a screen point that would take a press there, or null.
  static Button* ButtonAt(const Vec2& position);
  /// The button holding the current press, or null.
  static Button* held();

  /// Runs the handlers of the clicks made since the last call. Attach's routine calls it.
  static void DeliverClicks();

  /// Back to the start state; for tests.
  static void Reset();

  /// Clicks kept between two deliveries; more are dropped (a finger makes one a frame).
  static constexpr int kMaxPendingClicks = 8;
};

}  // namespace host
