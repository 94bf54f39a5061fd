// Buttons: the named buttons of the screens, for scripted input and tools. Each belongs to
// one screen and does what that screen's button does; a press counts only while its screen
// is the one shown. While the screens are placeholders the handlers publish what the real
// buttons will (the menu's start, the win screen's next, the lose screen's retry and
// continue, the settings toggles). Static table, deterministic order.
#pragma once

#include <span>
#include <string_view>

#include "game/shared/ui_type.h"

class UIManager;

namespace content {

struct Button {
  const char* name;  // as scripts spell it: "StartButton"
  EUIType screen;    // the screen it sits on
  void (*press)(UIManager& ui);
};

/// Every button, in a fixed order.
std::span<const Button> AllButtons();
/// The button of that name, or nullptr.
const Button* FindButton(std::string_view name);

}  // namespace content
