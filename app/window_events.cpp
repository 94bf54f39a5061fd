/*
 * Turns SDL events into state that the frame loop polls. Handle sets flags and counters, and the
 * Take methods return and clear them, so events arriving between two calls are answered together.
 * The frame loop passes events refused here to the pointer input.
 */
#include "app/window_events.h"

namespace app {

bool WindowEvents::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: open_ = false; return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: open_ = false; return true;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST: away_ = true; return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED: away_ = false; return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: repaint_ = true; return true;
        default: return false;
      }
    case SDL_KEYDOWN: {
      // A held key sends repeats, which would otherwise flip the pause or fullscreen over and
      // over.
      if (e.key.repeat) return false;
      const SDL_Keycode key = e.key.keysym.sym;
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK || key == SDLK_p) {
        // Counted, not flagged: the frame loop acts on an odd count, so two presses within one
        // frame cancel out.
        ++pauseToggles_;
        return true;
      }
      if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
        ++fullscreenToggles_;
        return true;
      }
      return false;
    }
    default: return false;
  }
}

int WindowEvents::TakePauseToggles() {
  const int n = pauseToggles_;
  pauseToggles_ = 0;
  return n;
}

bool WindowEvents::TakeRepaint() {
  const bool repaint = repaint_;
  repaint_ = false;
  return repaint;
}

int WindowEvents::TakeFullscreenToggles() {
  const int n = fullscreenToggles_;
  fullscreenToggles_ = 0;
  return n;
}

}  // namespace app
