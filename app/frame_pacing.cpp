/*
 * Tells when the view is idle, whether a prepared frame is drawn, and sleeps until the next is
 * due. DrawPacer takes the idle verdict from its caller and keeps only the time of its last draw.
 */
#include "app/frame_pacing.h"

#include <SDL.h>

#include "app/window_events.h"
#include "app/window_input.h"
#include "content/main_scene.h"
#include "game/ui/pause_menu.h"
#include "game/ui/ui_manager.h"

namespace app {

bool Idle(const content::MainScene& scene, bool pointerHeld) {
  if (pointerHeld) return false;
  const PauseMenu* pause = scene.pauseMenu();
  if (pause && pause->shown()) return false;
  const UIManager* ui = scene.ui();
  const UIScreen* shown = ui ? ui->shownScreen() : nullptr;
  return shown && shown->gameObject().activeInHierarchy() && CoversPlay(shown->ScreenType());
}

bool DrawPacer::ShouldDraw(bool idle, host::SceneRenderer::Change change, Clock::time_point now) {
  using Change = host::SceneRenderer::Change;
  bool draw = !idle || change == Change::Screen;
  // While idle, a World change 0.1 s after the last draw is skipped and one 0.25 s after it is
  // drawn; each draw restarts the interval.
  if (change == Change::World && now - lastDrawn_ >= std::chrono::duration<double>(kSlowWorldSeconds)) draw = true;
  if (draw) lastDrawn_ = now;
  return draw;
}

bool WaitForFrame(Clock::time_point deadline, WindowInput& input, WindowEvents& events) {
  for (;;) {
    // Truncated to whole milliseconds, so less than 1 ms left ends the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, static_cast<int>(left))) continue;
    if (!events.Handle(e)) input.Handle(e);
    if (e.type != SDL_MOUSEMOTION) return true;
  }
}

}  // namespace app
