// WindowEvents: what SDL's window and key events mean for a run, apart from the pointer:
// closed; away (minimised, hidden or unfocused: play stops, nothing is drawn and the loop
// waits for events); the player's pause (Esc, the Android-style back key, or P ask for it);
// and fullscreen (F11 or Alt+Enter toggle it); and the picture on screen lost (uncovered or
// resized), so a frame that skips drawing a still picture draws it. Plain state, fed one
// event at a time.
#pragma once

#include <SDL.h>

namespace app {

class WindowEvents {
 public:
  /// Takes one event; returns whether it was one of these (not a pointer event).
  bool Handle(const SDL_Event& event);

  bool open() const { return open_; }
  /// The window is minimised, hidden or has lost the focus.
  bool away() const { return away_; }
  /// Pause toggles (Esc, back, P) asked for since the last call; resets the count.
  int TakePauseToggles();
  /// Fullscreen toggles asked for since the last call; resets the count.
  int TakeFullscreenToggles();
  /// Whether the window was uncovered or resized since the last call; resets it.
  bool TakeRepaint();

 private:
  bool open_ = true;
  bool away_ = false;
  int pauseToggles_ = 0;
  int fullscreenToggles_ = 0;
  bool repaint_ = false;
};

}  // namespace app
