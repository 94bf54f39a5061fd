// PlaceholderScreen: a stand-in for a full-screen UI screen until the real menu, win, lose
// and in-game screens are built. It only carries its kind, so UIManager can create, show and
// hide one per EUIType, and the scripted buttons can tell which screen is up.
#pragma once

#include "game/shared/ui_type.h"
#include "game/ui/ui_screen.h"

namespace content {

class PlaceholderScreen : public UIScreen {
 public:
  HOST_COMPONENT(PlaceholderScreen)

  explicit PlaceholderScreen(EUIType type = EUIType::MainMenuScreen) : UIScreen(type) {}
};

}  // namespace content
