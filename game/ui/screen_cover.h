// ScreenCover: keeps play's own marks off the screens that cover play (CoversPlay: the menu, win
// and lose). The components it names (the aim marker's renderer, the on-screen joystick) are
// switched off while such a screen is shown and back on with any other. Purely visual: it
// changes what is drawn, never a rule. The scene owns the components; they are named by Ref.
#pragma once

#include <vector>

#include "game/shared/ui_type.h"
#include "host/core/component.h"
#include "host/core/ref.h"

class ScreenCover : public host::Component {
 public:
  HOST_COMPONENT(ScreenCover)

  std::vector<host::Ref<host::Component>> hidden;

  void Awake() override;
  /// Handler of UIManager::enableScreen.
  void OnScreen(EUIType screen);
};
