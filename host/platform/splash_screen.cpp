/*
 * Stamps the card's start on the unscaled clock and derives both queries from it, so another Show
 * restarts the card and a zero length finishes immediately.
 */
#include "host/platform/splash_screen.h"

#include <algorithm>

#include "host/core/time.h"

namespace host {

void SplashScreen::Show(double seconds) {
  shown_ = true;
  shownAt_ = Time::unscaledTime();
  length_ = seconds > 0.0 ? seconds : 0.0;
}

bool SplashScreen::isFinished() { return !shown_ || Time::unscaledTime() - shownAt_ >= length_; }

float SplashScreen::progress() {
  if (!shown_ || length_ <= 0.0) return 1.0f;
  return static_cast<float>(std::clamp((Time::unscaledTime() - shownAt_) / length_, 0.0, 1.0));
}

}  // namespace host
