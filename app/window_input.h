// WindowInput: SDL's mouse and touch events made into the game's single pointer, fed to
// host::UiPointer in screen pixels with the origin bottom-left. The left mouse button is
// button 0; so is the first finger down while no other finger holds the pointer (further
// fingers are ignored until it lifts). Mouse events that SDL makes from touches
// (SDL_TOUCH_MOUSEID) are skipped, so a finger never counts twice.
#pragma once

#include <SDL.h>

#include "host/math/types.h"

namespace app {

class WindowInput {
 public:
  /// The window's size in points, which the pointer is measured in.
  void SetWindowSize(int width, int height);
  /// Feeds the pointer for one event; returns whether it was a pointer event.
  bool Handle(const SDL_Event& event);
  /// The mouse button or a finger holds the pointer.
  bool held() const { return down_; }

 private:
  void Feed(float x, float yFromTop, bool down);

  float width_ = 540.0f;
  float height_ = 960.0f;
  bool down_ = false;
  host::Vec2 position_{0.0f};
  bool fingerHeld_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace app
