#include "app/autoplay.h"

#include "content/buttons.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_screen.h"
#include "host/core/time.h"

namespace app {
namespace {

const char* ForwardButton(EUIType screen) {
  switch (screen) {
    case EUIType::MainMenuScreen: return "StartButton";
    case EUIType::WinScreen: return "NextButton";
    case EUIType::LoseScreen: return "RetryButton";
    case EUIType::InGameScreen: return nullptr;
  }
  return nullptr;
}

}  // namespace

void Autoplay::Think() {
  UIManager* ui = scene_->ui();
  const UIScreen* shown = ui ? ui->shownScreen() : nullptr;
  if (shown && !shown->gameObject().activeInHierarchy()) shown = nullptr;
  if (shown != seen_) {
    seen_ = shown;
    seenAt_ = host::Time::time();
    return;
  }
  if (!shown || host::Time::time() - seenAt_ < kLookSeconds) return;
  const char* name = ForwardButton(shown->ScreenType());
  if (!name) return;
  if (const content::Button* button = content::FindButton(name)) scene_->Press(*button);
  seen_ = nullptr;  // whatever comes next is looked at afresh, even the same screen again
}

}  // namespace app
