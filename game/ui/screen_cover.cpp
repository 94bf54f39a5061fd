/*
 * Each enableScreen request sets every listed component on or off afresh; a reference that
 * resolves to null is skipped.
 */
#include "game/ui/screen_cover.h"

#include "game/ui/ui_manager.h"

void ScreenCover::Awake() { UIManager::enableScreen.Subscribe<&ScreenCover::OnScreen>(this); }

void ScreenCover::OnScreen(EUIType screen) {
  for (const host::Ref<host::Component>& c : hidden)
    if (host::Component* component = c.Get()) component->SetEnabled(!CoversPlay(screen));
}
