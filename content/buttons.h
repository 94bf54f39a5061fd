// Buttons: the named buttons of the screens, for scripted input and tools. Each belongs to
// one screen (content/screens.h builds it, a host::Button on an object of that name, bound to
// the screen's handler); a press counts only while its screen is the one shown and the
// button is on screen (a settings toggle only while its tab is open). Static table,
// deterministic order.
#pragma once

#include <span>
#include <string_view>

#include "game/shared/ui_type.h"

namespace content {

struct Button {
  const char* name;  // as scripts spell it: "StartButton"
  EUIType screen;    // the screen it sits on
};

/// Every button, in a fixed order.
std::span<const Button> AllButtons();
/// The button of that name, or nullptr.
const Button* FindButton(std::string_view name);

}  // namespace content
