// Screen widgets: the placeholder screens' looks, built as UI widgets on their templates: a
// title and the screen's buttons (content/buttons.h), each a real host::Button named as
// scripts name it, whose click runs that button's handler through a ScreenButton.
#pragma once

#include "content/buttons.h"
#include "game/shared/ui_type.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/scene.h"

namespace content::detail {

/// Runs one table button's handler on the UI manager above it; the click's target.
class ScreenButton : public host::Component {
 public:
  HOST_COMPONENT(ScreenButton)

  ScreenButton() = default;
  explicit ScreenButton(const Button* definition) : definition_(definition) {}

  const Button* definition() const { return definition_; }
  void OnClick();

 private:
  const Button* definition_ = nullptr;  // static table entry, lives for the run
};

/// Shows a setting's state on its button: the label says ON or OFF, and an off button is
/// drawn dimmed. The text changes only when the setting does.
class SettingLook : public host::Component {
 public:
  HOST_COMPONENT(SettingLook)

  SettingLook() = default;
  SettingLook(const char* name, const bool* setting) : name_(name), setting_(setting) {}

  void Start() override { Show(); }
  void Update() override {
    if (setting_ && *setting_ != shown_) Show();
  }

 private:
  void Show();
  const char* name_ = "";
  const bool* setting_ = nullptr;  // a static setting of UIManager, lives for the run
  bool shown_ = false;
};

/// Adds the title and the buttons of a screen of that type to its template root.
void AddScreenWidgets(host::Scene& scene, host::GameObject& screen, EUIType type);

/// Makes object the UI root: a canvas covering the screen.
void AddCanvas(host::GameObject& object);

}  // namespace content::detail
