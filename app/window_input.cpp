/*
 * Merges mouse and touch into one pointer: Handle decides which device holds it, and Feed records
 * the state and passes it on. The window size must be current before events arrive, since
 * positions are computed from it.
 */
#include "app/window_input.h"

#include "host/ui/ui_pointer.h"

namespace app {

void WindowInput::SetWindowSize(int width, int height) {
  width_ = static_cast<float>(width > 0 ? width : 1);
  height_ = static_cast<float>(height > 0 ? height : 1);
}

void WindowInput::Feed(float x, float yFromTop, bool down) {
  // SDL measures y downwards from the top; at height 960, y 100 becomes 860.
  position_ = host::Vec2(x, height_ - yFromTop);
  down_ = down;
  host::UiPointer::Feed(position_, down_);
}

bool WindowInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerHeld_) return false;
      // Motion keeps the button state, so a drag stays pressed and a hover stays released.
      Feed(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), down_);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerHeld_) return false;
      Feed(static_cast<float>(e.button.x), static_cast<float>(e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_FINGERDOWN:
      // down_ also covers a held mouse button, so a finger cannot cut into a mouse drag.
      if (fingerHeld_ || down_) return false;  // the pointer is taken
      fingerHeld_ = true;
      finger_ = e.tfinger.fingerId;
      // Touch positions are fractions of the window: 0.5 across 540 gives 270.
      Feed(e.tfinger.x * width_, e.tfinger.y * height_, true);
      return true;
    case SDL_FINGERMOTION:
      if (!fingerHeld_ || e.tfinger.fingerId != finger_) return false;
      Feed(e.tfinger.x * width_, e.tfinger.y * height_, true);
      return true;
    case SDL_FINGERUP:
      if (!fingerHeld_ || e.tfinger.fingerId != finger_) return false;
      fingerHeld_ = false;
      Feed(e.tfinger.x * width_, e.tfinger.y * height_, false);
      return true;
    default: return false;
  }
}

}  // namespace app
