/*
 * Turns screen requests into activating one screen object and deactivating the previous one. Awake
 * sends every template through ShowWindow, which fills _screens by way of CreateWindow; later
 * requests find their screen there and reuse it. _prevScreen links the calls: it names the screen
 * the next request must hide.
 */
#include "game/ui/ui_manager.h"

#include <string>

#include "game/sound/sounds.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/core/scene.h"
#include "host/platform/preferences.h"

void UIManager::Awake() {
  enableScreen.Subscribe<&UIManager::ShowWindow>(this);

  // The two tests differ on purpose of the key rules: a stored 2 leaves vibration on but sound
  // off.
  vibroEnabled = host::Preferences::GetInt(kVibroKey) != 1;
  soundEnabled = host::Preferences::GetInt(kSoundKey) < 1;

  // Index loop: a screen's enable step may publish and so reach this list again.
  for (std::size_t i = 0; i < _uiSettings.screenTemplates.size(); ++i) {
    ShowWindow(_uiSettings.screenTemplates[i].screenType);
    // ShowWindow hides only the screen before, so without this the last one created would stay
    // visible.
    if (UIScreen* prev = _prevScreen.Get()) prev->gameObject().SetActive(false);
  }
}

void UIManager::ShowWindow(EUIType screenType) {
  game::Sounds::SetMusic(screenType == EUIType::MainMenuScreen ? game::MusicMood::Menu : game::MusicMood::Play);
  // Hiding comes before the lookup, so asking for the screen already shown turns it off and on
  // again and reruns its enable step.
  if (UIScreen* prev = _prevScreen.Get()) prev->gameObject().SetActive(false);

  auto found = _screens.find(screenType);
  if (found != _screens.end()) {
    _prevScreen = found->second;
    if (UIScreen* screen = _prevScreen.Get()) screen->gameObject().SetActive(true);
    return;
  }
  UIScreen* created = CreateWindow(screenType);
  // A null result is stored too, so a kind without a usable screen is not created again on each
  // request.
  _screens.emplace(screenType, host::Ref<UIScreen>(created));
}

UIScreen* UIManager::CreateWindow(EUIType screenType) {
  const UIData* entry = nullptr;
  // The first entry of a kind wins; later duplicates are never instantiated.
  for (const UIData& data : _uiSettings.screenTemplates) {
    if (data.screenType == screenType) {
      entry = &data;
      break;
    }
  }
  if (!entry) return nullptr;
  const host::GameObject* screenTemplate = entry->screenTemplate.Get();
  if (!screenTemplate) return nullptr;

  host::GameObject& instance = host::Instantiate(*screenTemplate, root.Get());
  UIScreen* screen = instance.GetComponent<UIScreen>();
  if (!screen) {
    host::Log::Error(std::string("[UIManager] screen template '") + screenTemplate->name() + "' for " +
                     EnumName(screenType) + " has no UIScreen component; nothing is shown for it");
    // The copy already hangs under root, so it must be removed when it cannot serve as a screen.
    host::Destroy(instance);
    return nullptr;
  }
  _prevScreen = screen;
  return screen;
}

UIScreen* UIManager::screen(EUIType screenType) const {
  auto found = _screens.find(screenType);
  return found == _screens.end() ? nullptr : found->second.Get();
}

void UIManager::EnableVibro() {
  vibroEnabled = !vibroEnabled;
  // Stored inverted, 0 for on and 1 for off, to match the test in Awake.
  host::Preferences::SetInt(kVibroKey, vibroEnabled ? 0 : 1);
}

void UIManager::EnableSound() {
  soundEnabled = !soundEnabled;
  host::Preferences::SetInt(kSoundKey, soundEnabled ? 0 : 1);
}
