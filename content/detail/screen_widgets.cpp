/*
 * Builds each screen's title and buttons as child widgets and connects them to the game.
 * AddScreenWidgets picks the set by screen type; AddButton gives each button a ScreenButton, whose
 * OnClick climbs the node tree to the UIManager and runs the table entry's handler on it. Setting
 * buttons also carry a SettingLook, which redraws colour and label from a static flag. The widgets
 * therefore need to sit somewhere below the manager for clicks to act.
 */
#include "content/detail/screen_widgets.h"

#include <string>

#include "game/ui/ui_manager.h"
#include "host/core/node.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_node.h"
#include "host/ui/text.h"

namespace content::detail {
namespace {

using host::Color;
using host::Vec2;

constexpr Color kTitle{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kPrimary{0.98f, 0.62f, 0.16f, 1.0f};    // the way forward
constexpr Color kSecondary{0.16f, 0.22f, 0.34f, 0.86f};  // settings and side ways
constexpr Color kLabel{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kOff{0.30f, 0.32f, 0.36f, 0.70f};        // a setting switched off
constexpr Color kOffLabel{0.82f, 0.84f, 0.88f, 1.0f};

struct Layout {
  const char* button;
  const char* label;
  Vec2 anchor;  // of the screen, 0..1
  Vec2 size;    // canvas units
  bool primary;
};

host::GameObject& AddRect(host::Scene& scene, host::GameObject& parent, std::string name) {
  host::GameObject& object = scene.CreateObject(std::move(name), &parent.node());
  object.AddComponent<host::RectNode>();
  return object;
}

// Passing nullptr as subtitle leaves the second line out altogether.
void AddTitle(host::Scene& scene, host::GameObject& screen, const char* text, const char* subtitle) {
  host::GameObject& title = AddRect(scene, screen, "Title");
  title.GetComponent<host::RectNode>()->SetFixed(Vec2(0.5f, 0.82f), Vec2(1000.0f, 200.0f));
  host::Text& t = title.AddComponent<host::Text>(text, 112.0f, kTitle);
  t.bold = true;
  if (!subtitle) return;
  host::GameObject& sub = AddRect(scene, screen, "Subtitle");
  sub.GetComponent<host::RectNode>()->SetFixed(Vec2(0.5f, 0.75f), Vec2(1000.0f, 80.0f));
  sub.AddComponent<host::Text>(subtitle, 48.0f, kTitle);
}

// The name in the layout is also the key for FindButton, so it must match the button table
// exactly; an unknown name gives a null definition and a button whose click does nothing.
host::GameObject& AddButton(host::Scene& scene, host::GameObject& screen, const Layout& l) {
  host::GameObject& object = AddRect(scene, screen, l.button);
  object.GetComponent<host::RectNode>()->SetFixed(l.anchor, l.size);
  host::Image& image = object.AddComponent<host::Image>(l.primary ? kPrimary : kSecondary);
  // Half the height rounds the ends fully: a 180 high button gets a radius of 90.
  image.cornerRadius = l.size.y * 0.5f;
  ScreenButton& handler = object.AddComponent<ScreenButton>(FindButton(l.button));
  object.AddComponent<host::Button>().Bind<&ScreenButton::OnClick>(handler);

  host::GameObject& label = AddRect(scene, object, "Label");
  label.GetComponent<host::RectNode>()->SetStretch();
  host::Text& text = label.AddComponent<host::Text>(l.label, l.primary ? 72.0f : 40.0f, kLabel);
  text.bold = true;
  return object;
}

void AddSetting(host::Scene& scene, host::GameObject& screen, const Layout& l, const bool* setting) {
  // SettingLook goes on last, onto the finished button, because Show looks for the image on the
  // same object and the text among its direct children. It keeps the label pointer, not a copy, so
  // the label must outlive the button, as the string literals here do.
  AddButton(scene, screen, l).AddComponent<SettingLook>(l.label, setting);
}

}  // namespace

void SettingLook::Show() {
  // Recorded before drawing, since Update compares the setting with shown_ to decide on the next
  // redraw. A null setting is shown as off.
  shown_ = setting_ && *setting_;
  if (host::Image* image = GetComponent<host::Image>()) image->color = shown_ ? kSecondary : kOff;
  for (host::Node* child : node().children())
    if (host::Text* text = child->gameObject().GetComponent<host::Text>()) {
      // Composed from the stored name each time, not from the current text, so the suffixes never
      // pile up: "SOUND" becomes "SOUND ON", then "SOUND OFF".
      text->text = std::string(name_) + (shown_ ? " ON" : " OFF");
      text->color = shown_ ? kLabel : kOffLabel;
    }
}

void ScreenButton::OnClick() {
  if (!definition_) return;
  // The search starts at the parent and the nearest manager wins; without one the click is
  // dropped.
  for (host::Node* n = node().parent(); n; n = n->parent())
    if (UIManager* ui = n->gameObject().GetComponent<UIManager>()) {
      definition_->press(*ui);
      return;
    }
}

void AddCanvas(host::GameObject& object) {
  object.AddComponent<host::Canvas>();
  object.AddComponent<host::RectNode>().SetStretch();
}

void AddScreenWidgets(host::Scene& scene, host::GameObject& screen, EUIType type) {
  // Added for each type before the switch, so even the in-game screen, which has no widgets here,
  // gets a full-size rect.
  screen.AddComponent<host::RectNode>().SetStretch();
  switch (type) {
    case EUIType::MainMenuScreen:
      AddTitle(scene, screen, "ORBIT STRIKE", "Drag to aim, hold to fire");
      AddButton(scene, screen, {"StartButton", "PLAY", {0.5f, 0.16f}, {560.0f, 180.0f}, true});
      AddSetting(scene, screen, {"VibroButton", "VIBRATION", {0.80f, 0.955f}, {340.0f, 90.0f}, false},
                 &UIManager::vibroEnabled);
      AddSetting(scene, screen, {"SoundButton", "SOUND", {0.20f, 0.955f}, {340.0f, 90.0f}, false},
                 &UIManager::soundEnabled);
      break;
    case EUIType::WinScreen:
      AddTitle(scene, screen, "SECTOR CLEARED", nullptr);
      AddButton(scene, screen, {"NextButton", "NEXT", {0.5f, 0.16f}, {560.0f, 180.0f}, true});
      break;
    case EUIType::LoseScreen:
      AddTitle(scene, screen, "MISSION FAILED", nullptr);
      AddButton(scene, screen, {"RetryButton", "RETRY", {0.5f, 0.16f}, {560.0f, 180.0f}, true});
      AddButton(scene, screen, {"ContinueButton", "CONTINUE", {0.5f, 0.07f}, {420.0f, 100.0f}, false});
      break;
    case EUIType::InGameScreen:
      break;  // the HUD arrives with its feature; play shows the level and the joystick
  }
}

}  // namespace content::detail
