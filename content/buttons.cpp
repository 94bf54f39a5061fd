/*
 * Holds a fixed table that pairs each button's name with its screen, and gives it out whole or one
 * entry at a time.
 */
#include "content/buttons.h"

#include <array>

namespace content {
namespace {

constexpr std::array kButtons{
    Button{"StartButton", EUIType::MainMenuScreen},      Button{"SettingsButton", EUIType::MainMenuScreen},
    Button{"VibroButton", EUIType::MainMenuScreen},      Button{"SoundButton", EUIType::MainMenuScreen},
    Button{"GameSettingsButton", EUIType::InGameScreen}, Button{"GameVibroButton", EUIType::InGameScreen},
    Button{"GameSoundButton", EUIType::InGameScreen},    Button{"NextButton", EUIType::WinScreen},
    Button{"RetryButton", EUIType::LoseScreen},          Button{"ContinueButton", EUIType::LoseScreen},
};

}  // namespace

// The table lasts as long as the program, so the span stays valid.
std::span<const Button> AllButtons() { return kButtons; }

// The match is exact, including case; an unknown name gives null, so check before dereferencing.
const Button* FindButton(std::string_view name) {
  for (const Button& b : kButtons)
    if (name == b.name) return &b;
  return nullptr;
}

}  // namespace content
