// How the window paces an idle menu: which frames draw, how the wait between frames ends (on
// a press at once, on plain pointer movement not), and the whole loop in a real window: idle
// on the menu it draws a fraction of its frames, and a click on PLAY still starts play.
// The loop test needs an X server (scripts/test starts Xvfb); the rest only SDL's event queue.
#include "app/frame_pacing.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/runner.h"
#include "app/window_events.h"
#include "app/window_frontend.h"
#include "app/window_input.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;
using Change = host::SceneRenderer::Change;
using std::chrono::milliseconds;

TEST(DrawPacer, PlayDrawsEveryFrameAnIdleScreenOnlyWhatChangedASlowWorldFiveTimesASecond) {
  struct Step {
    int atMs;
    bool idle;
    Change change;
    bool draws;
  };
  const Step steps[] = {
      {0, false, Change::None, true},                                       // play draws whatever changed
      {16, true, Change::None, false},                                      // idle and still: nothing to draw
      {33, true, Change::Screen, true},                                     // the UI changed: at once
      {50, true, Change::World, false},                                     // the world drifts: not yet
      {220, true, Change::World, false},                                    // 187 ms since the last picture
      {240, true, Change::World, true},                                     // 207 ms
      {250, true, Change::Screen, true},                                    // the UI again, at once
      {260, true, Change::None, false},  {900, true, Change::None, false},  // still stays undrawn however long
      {910, true, Change::World, true},                                     // and a drift after it draws at once
      {920, false, Change::World, true},                                    // back in play
  };
  app::DrawPacer pacer;
  const app::Clock::time_point start = app::Clock::now();
  for (const Step& s : steps)
    EXPECT_EQ(pacer.ShouldDraw(s.idle, s.change, start + milliseconds(s.atMs)), s.draws) << "at " << s.atMs << " ms";
}

SDL_Event Pointer(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x, e.button.y = y;
  }
  return e;
}

class Events : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }
};

TEST_F(Events, APressEndsTheWaitAtOncePointerMovementDoesNot) {
  app::WindowInput input;
  app::WindowEvents events;

  // Movement alone: the wait runs to its deadline, the movement handed on.
  SDL_Event move = Pointer(SDL_MOUSEMOTION, 10, 20);
  SDL_PushEvent(&move);
  auto deadline = app::Clock::now() + milliseconds(150);
  EXPECT_FALSE(app::WaitForFrame(deadline, input, events));
  EXPECT_GE(app::Clock::now(), deadline - milliseconds(1)) << "the ms rounding aside, it waited";
  EXPECT_FALSE(input.held());

  // A press pushed 50 ms into a 20 s wait (from another thread, as SDL's own would be) ends it.
  deadline = app::Clock::now() + std::chrono::seconds(20);
  std::thread presser([] {
    std::this_thread::sleep_for(milliseconds(50));
    SDL_Event down = Pointer(SDL_MOUSEBUTTONDOWN, 270, 780);
    SDL_PushEvent(&down);
  });
  EXPECT_TRUE(app::WaitForFrame(deadline, input, events));
  presser.join();
  EXPECT_LT(app::Clock::now(), deadline - std::chrono::seconds(10)) << "woken by the press, not the deadline";
  EXPECT_TRUE(input.held()) << "the press reached the pointer";

  // So does a window event (a key, a focus change) and a quit.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(app::WaitForFrame(app::Clock::now() + std::chrono::seconds(20), input, events));
  EXPECT_FALSE(events.open());
}

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The real loop in a shown window on the fixture levels: idle on the menu for five seconds of
// wall time (the title card's fade included, which draws every frame), then a click on PLAY,
// pushed through SDL's queue as the window's own events come, and play until 6.3 s of game time.
TEST(WindowLoop, IdleOnTheMenuDrawsAFractionOfItsFramesAndAClickOnPlayStillStartsPlay) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set); scripts/test starts Xvfb";
  const fs::path dir = fs::temp_directory_path() / ("orbit-pacing-" + std::to_string(::getpid()));
  fs::create_directories(dir);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();  // Mesa's software GL leaks from modules it unloads (see window_render_test)
#endif
  std::atomic<bool> done = false;
  std::thread presser([&done] {
    // Game time starts after the window is up, so five seconds from then is before the run's end.
    while (!SDL_WasInit(SDL_INIT_VIDEO) && !done) std::this_thread::sleep_for(milliseconds(5));
    const auto at = app::Clock::now() + std::chrono::seconds(5);  // a deadline: sleeps overshoot under load
    while (app::Clock::now() < at && !done) std::this_thread::sleep_for(milliseconds(10));
    if (done) return;
    SDL_Event down = Pointer(SDL_MOUSEBUTTONDOWN, 270, 780), up = Pointer(SDL_MOUSEBUTTONUP, 270, 780);
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
  });
  std::ostringstream out, err;
  app::Frontend frontend;
  frontend.window = &app::RunWindow;
  const int code = app::Run({"orbit-strike", "--prefs", (dir / "prefs.json").string(), "--levels-dir",
                             ORBIT_SOURCE_DIR "/tests/support/levels", "--mute", "--frame-stats", "--seconds", "6.3",
                             "--trace", (dir / "trace.jsonl").string()},
                            out, err, frontend);
  done = true;
  presser.join();
  const std::string trace = Read(dir / "trace.jsonl");
  fs::remove_all(dir);
  if (code != app::kExitOk && err.str().find("cannot open a window") != std::string::npos)
    GTEST_SKIP() << "no window can be opened here: " << err.str();
  ASSERT_EQ(code, app::kExitOk) << err.str();

  // "frame stats over N frames: ... over the D frames drawn"
  const std::string stats = out.str();
  const std::size_t over = stats.find("frame stats over "), drawnAt = stats.find(" frames drawn");
  ASSERT_NE(over, std::string::npos) << stats;
  ASSERT_NE(drawnAt, std::string::npos) << stats;
  const int frames = std::stoi(stats.substr(over + std::strlen("frame stats over ")));
  const int drawn = std::stoi(stats.substr(stats.rfind(' ', drawnAt - 1) + 1));
  EXPECT_GT(frames, 6 * 30) << "game time went on frame by frame, not in long idle steps";
  // Every frame of the card and of play, one in twelve of the idle menu's: under 60% in all.
  EXPECT_LT(drawn * 10, frames * 6) << "drawn " << drawn << " of " << frames;
  EXPECT_NE(trace.find("\"UIManager::enableScreen\", \"args\": [\"InGameScreen\"]"), std::string::npos)
      << "the click on PLAY, made while idle, started play";
}

}  // namespace
