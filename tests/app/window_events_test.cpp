// The window's own events as SDL delivers them: closing, going away (minimised, hidden,
// unfocused) and coming back, the pause keys and the fullscreen keys.
#include "app/window_events.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// SDL sends all window changes under one event type and tells them apart by a second id, so both
// must be set. The rest stays zero.
SDL_Event Window(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

// A non-zero repeat marks a key press that the system generates while the key is held down.
SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

TEST(WindowEvents, AwayWhileMinimisedHiddenOrUnfocusedBackWhenRestoredShownOrFocused) {
  struct Step {
    SDL_WindowEventID event;
    bool away;
  };
  const std::vector<Step> steps = {
      {SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_MINIMIZED, true},
      {SDL_WINDOWEVENT_RESTORED, false},  {SDL_WINDOWEVENT_HIDDEN, true},        {SDL_WINDOWEVENT_SHOWN, false},
      {SDL_WINDOWEVENT_MOVED, false},  // others change nothing
  };
  // One object goes through all the steps, so each return is tested from the away state that the
  // step before it left.
  app::WindowEvents events;
  for (const Step& s : steps) {
    events.Handle(Window(s.event));
    EXPECT_EQ(events.away(), s.away) << s.event;
    EXPECT_TRUE(events.open());
  }
  EXPECT_TRUE(events.Handle(Window(SDL_WINDOWEVENT_CLOSE)));
  EXPECT_FALSE(events.open());
}

TEST(WindowEvents, EscBackAndPAskForThePauseF11AndAltEnterForFullscreen) {
  app::WindowEvents events;
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_p}) EXPECT_TRUE(events.Handle(Key(key)));
  EXPECT_FALSE(events.Handle(Key(SDLK_ESCAPE, KMOD_NONE, 1))) << "a held key's repeats ask for nothing";
  // Taking returns the count and clears it. Three presses give 3, so the repeat above added
  // nothing.
  EXPECT_EQ(events.TakePauseToggles(), 3);
  EXPECT_EQ(events.TakePauseToggles(), 0) << "taken";

  EXPECT_TRUE(events.Handle(Key(SDLK_F11)));
  EXPECT_TRUE(events.Handle(Key(SDLK_RETURN, KMOD_LALT)));
  EXPECT_TRUE(events.Handle(Key(SDLK_KP_ENTER, KMOD_RALT)));
  EXPECT_FALSE(events.Handle(Key(SDLK_RETURN))) << "Enter alone is no toggle";
  EXPECT_FALSE(events.Handle(Key(SDLK_SPACE)));
  EXPECT_EQ(events.TakeFullscreenToggles(), 3);
  // The two counts are separate: fullscreen keys leave the pause count at zero.
  EXPECT_EQ(events.TakePauseToggles(), 0);

  // SDL_QUIT is an event type of its own, not a window event, and must close the window as well.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  events.Handle(quit);
  EXPECT_FALSE(events.open());
}

}  // namespace
