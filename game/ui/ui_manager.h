// UIManager: owns the full-screen UI. At creation it reads the two player settings, then
// creates every listed screen once under `root` and hides it; afterwards it keeps at most
// one screen shown, the last one requested on UIManager::enableScreen. The scene owns the
// screens; the manager names them by Ref.
//
// Settings keys store a mark for off: "vibroEnabled" is off only for exactly 1,
// "soundEnabled" is off for any value of 1 or more; both are on when absent.
#pragma once

#include <map>
#include <utility>

#include "game/flow/signal.h"
#include "game/shared/ui_type.h"
#include "game/ui/ui_screen.h"
#include "game/ui/ui_settings.h"
#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/ref.h"

class UIManager : public host::Component {
 public:
  HOST_COMPONENT(UIManager)

  UIManager() = default;
  /// For a scene built in code: the screens' parent and templates, set before creation runs.
  UIManager(host::Ref<host::Node> screensRoot, UISettings settings)
      : root(screensRoot), _uiSettings(std::move(settings)) {}

  /// Shows the screen of the given kind (hides the one shown).
  static constinit inline Signal<EUIType> enableScreen{"UIManager::enableScreen"};

  /// Parent of every created screen.
  host::Ref<host::Node> root;

 private:
  UISettings _uiSettings;

 public:
  static inline bool vibroEnabled = true;
  static inline bool soundEnabled = true;

  /// Preferences keys of the two settings (1 marks off).
  static constexpr const char* kVibroKey = "vibroEnabled";
  static constexpr const char* kSoundKey = "soundEnabled";

  /// Scene setup, for a manager on a template (creation reads them).
  void SetRoot(host::Ref<host::Node> screensRoot) { root = screensRoot; }
  void SetSettings(UISettings settings) { _uiSettings = std::move(settings); }
  const UISettings& settings() const { return _uiSettings; }

  /// Handler of enableScreen.
  void ShowWindow(EUIType screenType);
  /// Settings toggles, bound to the settings buttons.
  void EnableVibro();
  void EnableSound();

  /// The screen shown (or created) last; null when none.
  UIScreen* shownScreen() const { return _prevScreen.Get(); }
  /// The screen of a kind, or null when it was never created or has none.
  UIScreen* screen(EUIType screenType) const;

  void Awake() override;

 private:
  UIScreen* CreateWindow(EUIType screenType);

  host::Ref<UIScreen> _prevScreen;
  std::map<EUIType, host::Ref<UIScreen>> _screens;  // a null entry: that kind has no screen
};
