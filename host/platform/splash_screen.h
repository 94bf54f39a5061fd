// SplashScreen: the host's start-up splash, a short title card the window shows before play.
// The game only asks whether it has finished. Headless runs never show one, so it reads as
// finished from the start; the window frontend calls Show with the card's length in real
// (unscaled) seconds. Static, run-long state.
#pragma once

namespace host {

class SplashScreen {
 public:
  SplashScreen() = delete;
  /// The card is up from now for this many seconds of real time.
  static void Show(double seconds);
  static bool isFinished();
  /// The card's progress, 0 at Show and 1 once it has finished; for drawing it.
  static float progress();

 private:
  static inline double shownAt_ = 0.0;
  static inline double length_ = 0.0;
  static inline bool shown_ = false;
};

}  // namespace host
