// UiKit: the building blocks the screens are drawn with: rectangles placed by their centre,
// rounded panels, labels, and the small icons (coin, gear, speaker, phone, person, medic
// cross, pointing hand) made of plain shapes and text. Also the few content-side components
// the screens need around the game's own: the settings tab's toggles, a widget that follows
// its node (the tutorial hand), a phrase card that shows with its image, and the splash card's
// loading bar. The scene owns everything made here.
#pragma once

#include <string>

#include "game/ui/ui_manager.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/ref.h"
#include "host/core/scene.h"
#include "host/math/types.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

namespace content::detail {

namespace ui_colors {
inline constexpr host::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr host::Color kInk{0.05f, 0.07f, 0.13f, 1.0f};
inline constexpr host::Color kPanel{0.06f, 0.09f, 0.17f, 0.78f};
inline constexpr host::Color kPanelSolid{0.09f, 0.13f, 0.24f, 0.94f};
inline constexpr host::Color kOrange{0.99f, 0.56f, 0.12f, 1.0f};
inline constexpr host::Color kOrangeDeep{0.78f, 0.36f, 0.05f, 1.0f};
inline constexpr host::Color kGreen{0.25f, 0.80f, 0.36f, 1.0f};
inline constexpr host::Color kGreenDeep{0.12f, 0.52f, 0.21f, 1.0f};
inline constexpr host::Color kGold{1.0f, 0.82f, 0.22f, 1.0f};
inline constexpr host::Color kGoldDeep{0.90f, 0.58f, 0.08f, 1.0f};
inline constexpr host::Color kRed{0.93f, 0.24f, 0.22f, 1.0f};
inline constexpr host::Color kMuted{0.72f, 0.78f, 0.90f, 1.0f};
inline constexpr host::Color kTrack{0.02f, 0.03f, 0.07f, 0.72f};
}  // namespace ui_colors

/// Builds widgets under a parent. Positions are the widget's centre relative to an anchor
/// point of the parent (0..1 each way), in canvas units (1080 x 1920, y up).
class UiKit {
 public:
  explicit UiKit(host::Scene& scene) : scene_(scene) {}

  host::GameObject& Rect(host::GameObject& parent, std::string name, host::Vec2 anchor, host::Vec2 centre,
                         host::Vec2 size);
  /// Covers the parent.
  host::GameObject& Stretch(host::GameObject& parent, std::string name, float inset = 0.0f);
  host::Image& Box(host::GameObject& parent, std::string name, host::Vec2 anchor, host::Vec2 centre, host::Vec2 size,
                   const host::Color& color, float radius = 0.0f);
  host::Image& Circle(host::GameObject& parent, std::string name, host::Vec2 anchor, host::Vec2 centre, float diameter,
                      const host::Color& color) {
    return Box(parent, std::move(name), anchor, centre, host::Vec2(diameter), color, diameter * 0.5f);
  }
  host::Text& Label(host::GameObject& parent, std::string name, host::Vec2 anchor, host::Vec2 centre, host::Vec2 size,
                    std::string text, float fontSize, const host::Color& color, bool bold = true);
  /// A rounded button face with a darker lip under it and a centred label; returns the face.
  host::GameObject& ButtonFace(host::GameObject& parent, std::string name, host::Vec2 anchor, host::Vec2 centre,
                               host::Vec2 size, const host::Color& face, const host::Color& lip, std::string label,
                               float fontSize);

  // Icons, each centred at (anchor, centre) and about `size` across.
  void Coin(host::GameObject& parent, host::Vec2 anchor, host::Vec2 centre, float size);
  void Gear(host::GameObject& parent, host::Vec2 anchor, host::Vec2 centre, float size);
  /// The speaker; returns its waves, the part shown only while sound is on.
  host::GameObject& Speaker(host::GameObject& parent, host::Vec2 anchor, host::Vec2 centre, float size);
  /// The vibrating phone; returns its cross, shown only while vibration is off.
  host::GameObject& Phone(host::GameObject& parent, host::Vec2 anchor, host::Vec2 centre, float size);
  host::GameObject& Person(host::GameObject& parent, std::string name, host::Vec2 anchor, host::Vec2 centre, float size,
                           const host::Color& color);
  void MedicCross(host::GameObject& parent, host::Vec2 anchor, host::Vec2 centre, float size);
  /// The tutorial hand, fingertip at the object's centre.
  host::GameObject& Hand(host::GameObject& parent, std::string name, float size);

  /// The balance: a dark pill with a coin, at the top right; returns its text.
  host::Text& CoinPill(host::GameObject& screen);

  host::Scene& scene() { return scene_; }

 private:
  host::Scene& scene_;
};

/// Makes object the UI root: a canvas covering the screen.
void AddCanvas(host::GameObject& object);

/// The settings tab's sound and vibration toggles and its open/close, for screens whose own
/// class has none: each goes to the UI manager above it and refreshes its icon.
class SettingsPanel : public host::Component {
 public:
  HOST_COMPONENT(SettingsPanel)

  host::Ref<host::GameObject> tab;
  host::Ref<host::GameObject> soundImage;
  host::Ref<host::GameObject> vibroCross;

  void OnTabClick();
  void OnSoundClick();
  void OnVibroClick();

 private:
  UIManager* Manager() const;
};

/// Keeps the widget's anchored position on its node's local x and y, so a component that
/// moves the node (the tutorial pointer) moves the widget.
class FollowNode : public host::Component {
 public:
  HOST_COMPONENT(FollowNode)
  void LateUpdate() override;
};

/// A praise phrase: an Image the praise controller enables and disables, whose children
/// (its face and words) show only while it is enabled, popping in as it appears.
class PhraseCard : public host::Component {
 public:
  HOST_COMPONENT(PhraseCard)
  void LateUpdate() override;

 private:
  bool shown_ = false;
  float age_ = 0.0f;
  host::Vec2 size_{0.0f};
};

/// The splash card's loading bar follows the host's splash progress.
class SplashCard : public host::Component {
 public:
  HOST_COMPONENT(SplashCard)
  host::Ref<host::Image> bar;
  void LateUpdate() override;
};

}  // namespace content::detail
