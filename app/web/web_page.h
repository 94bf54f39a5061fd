// WebPage: the browser frontend, the game in a WebGL2 canvas drawn by host/render. It is the
// window frontend's peer: the same Session and RunSetup, with the browser's means in place of
// SDL's. The canvas (#canvas) fills the page at the device pixel ratio and follows resizes and
// rotation; the first finger (or the mouse) is the pointer; haptic pulses go to
// navigator.vibrate where the browser allows it; play pauses while the page is hidden; the
// preferences file is mirrored into localStorage at each save and restored from it at start.
// Frames come from requestAnimationFrame, measured in real time, or at the headless 1/60 s
// with fixedStep (so frame N is the same moment as in a headless or --screenshot run).
//
// Start returns once the first frame is asked for; the page object lives until the tab goes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace app {

struct WebPageOptions {
  bool autoplay = false;
  std::uint64_t seed = 1;
  bool fixedStep = false;
  long long stopAtFrame = 0;  // with fixedStep: stop stepping (and drawing) after this frame
  int speed = 1;              // with fixedStep: game frames run for each frame drawn (1 to 16)
  bool splash = true;
  bool draw = true;  // false: only the frame a run stops at is drawn (timing the game logic alone)
};

/// Reads the page's query (the shell hands it over as "autoplay=1&seed=7" and the like):
/// autoplay, seed, fixed (1/60 s steps), frames=N (stop at frame N, fixed), speed=K (K fixed
/// steps a drawn frame, for watching the bot fast), splash=0, draw=0 (draw nothing but the
/// frame the run stops at, so the browser's drawing weighs on no frame's game logic).
/// Unknown keys are ignored; a bad value names the key on err and keeps the default.
WebPageOptions ParsePageQuery(const std::string& query, std::ostream& err);

/// Sets up the run and starts the frame loop. Returns 0, or an exit status with the reason on
/// err when the game cannot start (no WebGL2, bad level files).
int StartWebPage(const WebPageOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
