// EUIType: the kind of a full-screen UI screen; UIManager keeps at most one of each.
// Stored and traced as a 32-bit value; EnumName gives the enumerator as written.
#pragma once

#include <cstdint>

enum class EUIType : std::int32_t { MainMenuScreen = 0, WinScreen = 1, InGameScreen = 2, LoseScreen = 3 };

/// Screens that take the whole view, over play (all but the in-game HUD): what belongs to play
/// (the aim marker, the joystick, praise phrases) is kept off them.
constexpr bool CoversPlay(EUIType v) { return v != EUIType::InGameScreen; }

constexpr const char* EnumName(EUIType v) {
  switch (v) {
    case EUIType::MainMenuScreen: return "MainMenuScreen";
    case EUIType::WinScreen: return "WinScreen";
    case EUIType::InGameScreen: return "InGameScreen";
    case EUIType::LoseScreen: return "LoseScreen";
  }
  return "(invalid EUIType)";
}
