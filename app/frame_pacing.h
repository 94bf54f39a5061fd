// Frame pacing of the window: when a frame is drawn, and how the loop waits for the next one.
// Play draws every frame at the display's rate (60 where it does not sync). A screen that
// covers play (the menu, win, lose) or the pause overlay, with no pointer held, is idle: its
// frames run at the same rate, so game time goes on as ever, but a frame is drawn at once only
// when the UI changed or something animates fast (particles crossing the view); a world
// that only drifts slowly behind it (a sight's glow, a sway) is drawn five times a second, a
// still one not at all. Between idle frames the process sleeps in SDL's event wait, which a
// press, a key or a window event ends at once.
#pragma once

#include <chrono>

#include "host/render/scene_renderer.h"

namespace content {
class MainScene;
}

namespace app {

class WindowEvents;
class WindowInput;

using Clock = std::chrono::steady_clock;

/// Whether a screen that covers play is shown with no pointer held (the pause overlay is
/// idle too, in its own loop).
bool Idle(const content::MainScene& scene, bool pointerHeld);

/// Whether each prepared frame is drawn.
class DrawPacer {
 public:
  /// How often a slowly changing world behind an idle screen is drawn.
  static constexpr double kSlowWorldSeconds = 0.2;

  /// At `now`, whether a frame whose picture changed so is drawn (and if so, notes it).
  bool ShouldDraw(bool idle, host::SceneRenderer::Change change, Clock::time_point now);

 private:
  Clock::time_point lastDrawn_{};
};

/// Sleeps in SDL's event wait until `deadline`, handing every event that comes to `events`
/// or `input`. Returns true as soon as one that may change the picture arrives (anything but
/// plain pointer movement with no button held), false at the deadline.
bool WaitForFrame(Clock::time_point deadline, WindowInput& input, WindowEvents& events);

}  // namespace app
