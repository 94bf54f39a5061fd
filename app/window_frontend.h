// The window frontend: the game in an SDL2 window drawn by host/render, with the mouse or a
// finger as the pointer. Its frame loop, in order: SDL events to the pointer; one game frame
// (the scene draws at its drawing step); the screenshot, if this is its frame; the swap; a
// wait for the next tick of the target frame rate. An idle menu draws only what changed and
// waits in SDL (frame_pacing.h). Frames are measured in real time, except
// with --screenshot or --script, when they step at the headless 1/60 s so frame N is the same
// moment as in a headless run with the same input. Closing the window ends the run cleanly.
#pragma once

#include <iosfwd>

#include "app/run.h"

namespace app {

/// Runs the game in a window after RunSetup::Start. Returns the exit status: kExitOk at the
/// end of the frame budget or when the window is closed, kExitFailure when no window or GL
/// context can be had or the screenshot cannot be written.
int RunWindow(const RunOptions& options, const RunInputs& inputs, RunSetup& setup, std::ostream& out,
              std::ostream& err);

}  // namespace app
