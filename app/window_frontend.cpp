#include "app/window_frontend.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <ostream>
#include <thread>

#include "app/audio_device.h"
#include "app/audio_recorder.h"
#include "app/frame_pacing.h"
#include "app/frame_stats.h"
#include "app/runner.h"
#include "app/session.h"
#include "app/window.h"
#include "app/window_events.h"
#include "app/window_input.h"
#include "content/main_scene.h"
#include "game/sound/sound_table.h"
#include "game/ui/pause_menu.h"
#include "host/core/time.h"
#include "host/input/input.h"
#include "host/platform/preferences.h"
#include "host/platform/splash_screen.h"
#include "host/render/scene_renderer.h"
#include "host/ui/ui_pointer.h"

namespace app {
namespace {

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Every thread's CPU time so far, seconds.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Events since the last frame.
void PumpEvents(WindowInput& input, WindowEvents& events) {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (!events.Handle(e)) input.Handle(e);
}

// Away (minimised, hidden, unfocused): nothing moves and nothing is drawn; the process sleeps
// in SDL's wait until an event comes.
void WaitWhileAway(WindowInput& input, WindowEvents& events) {
  SDL_Event e;
  while (events.away() && events.open())
    if (SDL_WaitEvent(&e) && !events.Handle(e)) input.Handle(e);
}

// Sleeps until `deadline`, the last millisecond spinning, as sleeps overshoot.
void WaitUntil(Clock::time_point deadline) {
  constexpr auto kSpin = std::chrono::milliseconds(1);
  const auto now = Clock::now();
  if (deadline - now > kSpin) std::this_thread::sleep_for(deadline - now - kSpin);
  while (Clock::now() < deadline) std::this_thread::yield();
}

constexpr double kSplashSeconds = 1.2;

}  // namespace

int RunWindow(const RunOptions& options, const RunInputs& inputs, RunSetup& setup, std::ostream& out,
              std::ostream& err) {
  const bool screenshot = !options.screenshot.empty();
  Window window;
  std::string error;
  if (!window.Open(screenshot, error, options.windowWidth, options.windowHeight)) {
    err << "orbit-strike: " << error << "\n(use --headless to play without a window)\n";
    return kExitFailure;
  }
  std::unique_ptr<host::SceneRenderer> renderer = host::SceneRenderer::Create(error);
  if (!renderer) {
    err << "orbit-strike: cannot draw: " << error << '\n';
    return kExitFailure;
  }
  renderer->SetShadows(options.shadows);

  WindowInput input;
  int width = Window::kWidth, height = Window::kHeight;
  window.Size(width, height);
  input.SetWindowSize(width, height);
  host::Input::SetScreenSize(host::Vec2(static_cast<float>(width), static_cast<float>(height)));

  // The title card the splash overlay covers play with, in a player's own runs only: a
  // screenshot or a script must see frame N as a headless run does, and headless runs have
  // no card. Its clock is the frames' own time.
  const bool fixedStep = screenshot || !inputs.script.empty();
  if (!fixedStep) host::SplashScreen::Show(kSplashSeconds);

  // Sound: the speakers unless muted (a screenshot needs none), and a recording when asked.
  // No device is no reason to stop: the game plays on silently.
  const bool speakers = !options.mute && !screenshot;
  std::optional<host::audio::SoundBank> bank;
  if (speakers || !options.audioOut.empty()) bank.emplace(game::SoundTable());
  AudioDevice device;
  if (speakers) {
    if (device.Open(*bank, error))
      out << "orbit-strike: sound: playing through " << device.description() << '\n';
    else
      err << "orbit-strike: sound: no audio device (" << error << "); playing on silently\n";
  }
  AudioRecorder recorder;
  if (!options.audioOut.empty() && !recorder.Open(options.audioOut, *bank, error)) {
    err << "orbit-strike: " << error << '\n';
    return kExitBadInput;
  }
  Session session(inputs, options.autoplay, err);
  if (!options.audioCues.empty()) {
    if (std::string error; !recorder.OpenCues(options.audioCues, error)) {
      err << "orbit-strike: " << error << '\n';
      return kExitBadInput;
    }
  }
  if (recorder.open()) session.RecordTo(&recorder);
  FrameStats stats;
  double drawSeconds = 0.0, drawCpuSeconds = 0.0;
  // A screenshot or a script is never idle: what it shows must not hang on timing.
  DrawPacer pacer;
  bool idle = false;
  bool drawn = false;
  session.scene().draw = [&] {
    const auto start = Clock::now();
    const double cpuStart = options.frameStats ? ProcessCpuSeconds() : 0.0;
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    renderer->SetWindow(w, h);
    const host::SceneRenderer::Change change =
        renderer->Prepare(session.scene(), host::Input::screenSize(), w, h, idle);
    drawn = pacer.ShouldDraw(idle, change, start);
    if (drawn) renderer->DrawPrepared();
    if (options.frameStats && drawn) {
      renderer->Finish();
      drawCpuSeconds = ProcessCpuSeconds() - cpuStart;
    }
    drawSeconds = Seconds(Clock::now() - start);
  };

  // The display's rate where the window syncs to it, else the game's target rate (60).
  const int refresh = window.vsync() ? window.RefreshRate() : 0;
  WindowEvents events;
  const long long frames = setup.frameBudget();
  const std::optional<double> gameSeconds = setup.gameSecondsBudget();
  auto last = Clock::now();
  auto tick = last;
  long long ran = 0;
  bool closed = false;
  // A player's own run stops while away; the bot's and a bounded or scripted one (tests, tools)
  // run on, since windows of tests running side by side take the focus from each other.
  const bool pausesWhenAway = !fixedStep && !setup.bounded() && !gameSeconds && !options.autoplay;
  for (long long frame = 1; frame <= frames; ++frame) {
    PumpEvents(input, events);
    if (events.open() && events.away() && pausesWhenAway) {
      WaitWhileAway(input, events);
      last = tick = Clock::now();  // the time away is no frame time
    }
    if (!events.open()) {
      closed = true;
      break;
    }
    for (int n = events.TakeFullscreenToggles(); n > 0; --n) window.ToggleFullscreen();
    if (events.TakeRepaint()) renderer->Repaint();
    PauseMenu* pause = session.main().pauseMenu();
    if (pause && events.TakePauseToggles() % 2 == 1) pause->Show(!pause->shown());
    window.Size(width, height);
    input.SetWindowSize(width, height);
    host::Input::SetScreenSize(host::Vec2(static_cast<float>(width), static_cast<float>(height)));

    // Paused: no frame runs; the overlay's buttons act at once and the still scene is drawn
    // again only when it changed after an event (or a quarter second), so a pause costs next to
    // nothing.
    if (pause && pause->shown()) {
      host::UiPointer::DeliverClicks();
      idle = !fixedStep;
      session.scene().draw();
      if (drawn) window.Swap();
      --frame;
      SDL_WaitEventTimeout(nullptr, 250);
      last = tick = Clock::now();
      continue;
    }

    const auto start = Clock::now();
    const float frameSeconds =
        fixedStep || frame == 1 ? kHeadlessFrameSeconds : static_cast<float>(Seconds(start - last));
    last = start;
    drawSeconds = drawCpuSeconds = 0.0;
    drawn = false;
    idle = !fixedStep && Idle(session.main(), input.held());
    session.Frame(frame, frameSeconds);
    const double stepSeconds = Seconds(Clock::now() - start);
    // A frame that only looked whether its picture changed is a frame not drawn.
    if (options.frameStats)
      stats.Add(stepSeconds - drawSeconds, drawn ? drawSeconds : -1.0, drawn ? drawCpuSeconds : -1.0);
    ran = frame;

    if (screenshot && frame == options.atFrame) {
      if (!renderer->WritePng(options.screenshot, error)) {
        err << "orbit-strike: screenshot: " << error << '\n';
        return kExitFailure;
      }
      out << "orbit-strike: wrote frame " << frame << " to " << options.screenshot << '\n';
      break;
    }
    if (drawn) window.Swap();
    if (gameSeconds && host::Time::time() >= *gameSeconds - 1e-9) break;
    if (!screenshot) {
      const int target = host::Time::targetFrameRate() > 0 ? host::Time::targetFrameRate() : 60;
      const int rate = refresh > 0 ? refresh : target;
      tick += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
      if (tick < Clock::now() - std::chrono::milliseconds(100)) tick = Clock::now();  // far behind: start afresh
      // Idle, no swap waits for the display: SDL's wait paces the frame, and a press cuts it short.
      if (idle)
        WaitForFrame(tick, input, events);
      else
        WaitUntil(tick);
    }
  }
  session.scene().draw = nullptr;
  host::Preferences::Save();
  device.Close();
  if (int code = FinishRecording(recorder, options.audioOut, err); code != kExitOk) {
    (void)setup.Finish(err);
    return code;
  }
  if (int code = setup.Finish(err); code != kExitOk) return code;
  if (options.frameStats) {
    stats.Print(out);
    out << "orbit-strike: drawn at " << width << " x " << height << " by " << host::SceneRenderer::DriverName()
        << (options.shadows ? "" : ", without shadows") << '\n';
  }
  out << "orbit-strike: ran " << ran << (ran == 1 ? " frame" : " frames") << " in a window"
      << (closed ? " until it was closed" : "") << " (" << PlainSeconds(host::Time::time()) << " s of game time)\n";
  return kExitOk;
}

}  // namespace app
