// UIScreen: the base of every full-screen UI screen (menu, win, lose, in-game). It only
// carries its kind; a screen's behaviour lives in its own enable and disable steps, which
// UIManager runs by activating and deactivating the screen's object.
#pragma once

#include "game/shared/ui_type.h"
#include "host/core/component.h"

class UIScreen : public host::Component {
 public:
  EUIType ScreenType() const { return screenType; }
  /// Scene setup: the kind the scene gives this screen.
  void SetScreenType(EUIType type) { screenType = type; }

 protected:
  explicit UIScreen(EUIType type = EUIType::MainMenuScreen) : screenType(type) {}

  EUIType screenType;
};
