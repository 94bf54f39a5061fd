#include "content/buttons.h"

#include <array>

#include "game/flow/level.h"
#include "game/ui/ui_manager.h"

namespace content {
namespace {

void Start(UIManager&) {
  Level::startThisLevel.Publish();
  UIManager::enableScreen.Publish(EUIType::InGameScreen);
}

void Next(UIManager&) {
  Level::loadAnotherLevel.Publish();
  UIManager::enableScreen.Publish(EUIType::MainMenuScreen);
}

// Retry and continue are the same: the lose screen offers no revive.
void Restart(UIManager&) {
  UIManager::enableScreen.Publish(EUIType::MainMenuScreen);
  Level::reloadLevel.Publish();
}

void Vibro(UIManager& ui) { ui.EnableVibro(); }
void Sound(UIManager& ui) { ui.EnableSound(); }

constexpr std::array kButtons{
    Button{"StartButton", EUIType::MainMenuScreen, &Start},
    Button{"VibroButton", EUIType::MainMenuScreen, &Vibro},
    Button{"SoundButton", EUIType::MainMenuScreen, &Sound},
    Button{"NextButton", EUIType::WinScreen, &Next},
    Button{"RetryButton", EUIType::LoseScreen, &Restart},
    Button{"ContinueButton", EUIType::LoseScreen, &Restart},
};

}  // namespace

std::span<const Button> AllButtons() { return kButtons; }

const Button* FindButton(std::string_view name) {
  for (const Button& b : kButtons)
    if (name == b.name) return &b;
  return nullptr;
}

}  // namespace content
