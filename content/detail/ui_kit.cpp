/*
 * Draws the UI's buttons and icons from rounded boxes, circles and text, and runs a few small
 * widget behaviours. Rect and Stretch create the nodes, Box and Label add an image or text to
 * them, and the icon methods compose those with measures given as fractions of one size, so an
 * icon scales as a whole. The icons rely on later siblings covering earlier ones, so creation
 * order matters. The components below act on such widgets: SettingsPanel answers clicks, while
 * FollowNode, PhraseCard and SplashCard refresh theirs in LateUpdate.
 */
#include "content/detail/ui_kit.h"

#include <algorithm>
#include <cmath>

#include "host/core/node.h"
#include "host/core/time.h"
#include "host/platform/splash_screen.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_node.h"

namespace content::detail {

using host::Color;
using host::Vec2;
namespace c = ui_colors;

// Both anchors are the same point, which makes sizeDelta the plain size; with the pivot in the
// middle, centre is the offset from that anchor to the widget's centre.
host::GameObject& UiKit::Rect(host::GameObject& parent, std::string name, Vec2 anchor, Vec2 centre, Vec2 size) {
  host::GameObject& object = scene_.CreateObject(std::move(name), &parent.node());
  host::RectNode& rect = object.AddComponent<host::RectNode>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.pivot = Vec2(0.5f);
  rect.anchoredPosition = centre;
  rect.sizeDelta = size;
  return object;
}

// For widgets that fill their parent and follow its size, such as button labels; inset is handed
// on to SetStretch.
host::GameObject& UiKit::Stretch(host::GameObject& parent, std::string name, float inset) {
  host::GameObject& object = scene_.CreateObject(std::move(name), &parent.node());
  object.AddComponent<host::RectNode>().SetStretch(inset);
  return object;
}

host::Image& UiKit::Box(host::GameObject& parent, std::string name, Vec2 anchor, Vec2 centre, Vec2 size,
                        const Color& color, float radius) {
  host::Image& image = Rect(parent, std::move(name), anchor, centre, size).AddComponent<host::Image>(color);
  image.cornerRadius = radius;
  return image;
}

host::Text& UiKit::Label(host::GameObject& parent, std::string name, Vec2 anchor, Vec2 centre, Vec2 size,
                         std::string text, float fontSize, const Color& color, bool bold) {
  host::Text& label =
      Rect(parent, std::move(name), anchor, centre, size).AddComponent<host::Text>(std::move(text), fontSize, color);
  label.bold = bold;
  return label;
}

// The lip is a sibling named after the button with "Lip" added, not a child. Hiding or moving the
// returned button therefore leaves the lip where it is; treat the two together or go through their
// parent.
host::GameObject& UiKit::ButtonFace(host::GameObject& parent, std::string name, Vec2 anchor, Vec2 centre, Vec2 size,
                                    const Color& face, const Color& lip, std::string label, float fontSize) {
  const float radius = size.y * 0.5f;
  // Made before the face and 14 units lower, so only a strip along the bottom edge stays visible.
  // The name is copied here and in the next call because both need it.
  Box(parent, name + "Lip", anchor, centre + Vec2(0.0f, -14.0f), size, lip, radius);
  host::GameObject& button = Box(parent, name, anchor, centre, size, face, radius).gameObject();
  // A lighter band on the upper half gives the face some depth.
  Box(button, "Shine", Vec2(0.5f, 1.0f), Vec2(0.0f, -size.y * 0.27f), Vec2(size.x - size.y * 0.5f, size.y * 0.3f),
      Color(1.0f, 1.0f, 1.0f, 0.16f), size.y * 0.15f);
  host::Text& text = Stretch(button, "Label").AddComponent<host::Text>(std::move(label), fontSize, c::kWhite);
  text.bold = true;
  return button;
}

// The face and the rim are raised by 4 percent of the size, which leaves more of the dark base
// showing below and makes the coin look thick.
void UiKit::Coin(host::GameObject& parent, Vec2 anchor, Vec2 centre, float size) {
  host::GameObject& coin = Circle(parent, "Coin", anchor, centre, size, c::kGoldDeep).gameObject();
  Circle(coin, "Face", Vec2(0.5f), Vec2(0.0f, size * 0.04f), size * 0.86f, c::kGold);
  Circle(coin, "Rim", Vec2(0.5f), Vec2(0.0f, size * 0.04f), size * 0.62f, Color(0.97f, 0.70f, 0.12f, 1.0f));
  host::Text& mark = Stretch(coin, "Mark").AddComponent<host::Text>("$", size * 0.5f, Color(1.0f, 0.93f, 0.55f, 1.0f));
  mark.bold = true;
  mark.shadow = false;
}

void UiKit::Gear(host::GameObject& parent, Vec2 anchor, Vec2 centre, float size) {
  host::GameObject& gear = Rect(parent, "Gear", anchor, centre, Vec2(size));
  const Color metal{0.90f, 0.93f, 1.0f, 1.0f};
  for (int i = 0; i < 8; ++i) {
    // The step is an eighth of a turn in radians (pi / 4), so eight teeth close the ring evenly; i
    // = 2 is the one at the top.
    const float a = static_cast<float>(i) * 0.785398f;
    Circle(gear, "Tooth", Vec2(0.5f), Vec2(std::cos(a), std::sin(a)) * (size * 0.36f), size * 0.24f, metal);
  }
  Circle(gear, "Wheel", Vec2(0.5f), Vec2(0.0f), size * 0.66f, metal);
  // The hole is painted in the panel colour, not cut out, so the gear looks right only on a
  // background of that colour.
  Circle(gear, "Hole", Vec2(0.5f), Vec2(0.0f), size * 0.28f, c::kPanelSolid);
}

// Returns the node that holds just the two arcs, so switching it off leaves a bare speaker
// standing. The arcs are ")" glyphs, the far one larger; they end up 0.14 and 0.30 of the size
// right of the speaker's centre.
host::GameObject& UiKit::Speaker(host::GameObject& parent, Vec2 anchor, Vec2 centre, float size) {
  host::GameObject& speaker = Rect(parent, "Speaker", anchor, centre, Vec2(size));
  Box(speaker, "Box", Vec2(0.5f), Vec2(-size * 0.24f, 0.0f), Vec2(size * 0.2f, size * 0.3f), c::kWhite, size * 0.03f);
  Box(speaker, "Cone", Vec2(0.5f), Vec2(-size * 0.08f, 0.0f), Vec2(size * 0.16f, size * 0.58f), c::kWhite,
      size * 0.05f);
  host::GameObject& waves = Rect(speaker, "Waves", Vec2(0.5f), Vec2(size * 0.2f, 0.0f), Vec2(size * 0.4f, size));
  Label(waves, "Near", Vec2(0.5f), Vec2(-size * 0.06f, size * 0.03f), Vec2(size * 0.2f, size), ")", size * 0.42f,
        c::kWhite);
  Label(waves, "Far", Vec2(0.5f), Vec2(size * 0.1f, size * 0.05f), Vec2(size * 0.2f, size), ")", size * 0.62f,
        c::kWhite);
  return waves;
}

// Returns the cross, the opposite sense to Speaker: the returned node is shown when the feature is
// off. It is built last so that it covers the corner of the phone.
host::GameObject& UiKit::Phone(host::GameObject& parent, Vec2 anchor, Vec2 centre, float size) {
  host::GameObject& phone = Rect(parent, "Phone", anchor, centre, Vec2(size));
  Box(phone, "Case", Vec2(0.5f), Vec2(0.0f), Vec2(size * 0.38f, size * 0.64f), c::kWhite, size * 0.07f);
  Box(phone, "Glass", Vec2(0.5f), Vec2(0.0f, size * 0.02f), Vec2(size * 0.28f, size * 0.48f), c::kPanelSolid,
      size * 0.03f);
  Label(phone, "ShakeLeft", Vec2(0.5f), Vec2(-size * 0.34f, 0.0f), Vec2(size * 0.2f, size), "(", size * 0.45f,
        c::kWhite);
  Label(phone, "ShakeRight", Vec2(0.5f), Vec2(size * 0.34f, 0.0f), Vec2(size * 0.2f, size), ")", size * 0.45f,
        c::kWhite);
  // Off: a red badge with a cross at the phone's lower right.
  host::GameObject& cross =
      Circle(phone, "Cross", Vec2(0.5f), Vec2(size * 0.3f, -size * 0.3f), size * 0.56f, c::kWhite).gameObject();
  Circle(cross, "Badge", Vec2(0.5f), Vec2(0.0f), size * 0.46f, c::kRed);
  Label(cross, "Mark", Vec2(0.5f), Vec2(0.0f, size * 0.02f), Vec2(size * 0.5f), "\xC3\x97", size * 0.5f, c::kWhite)
      .shadow = false;
  return cross;
}

host::GameObject& UiKit::Person(host::GameObject& parent, std::string name, Vec2 anchor, Vec2 centre, float size,
                                const Color& color) {
  host::GameObject& person = Rect(parent, std::move(name), anchor, centre, Vec2(size));
  Circle(person, "Head", Vec2(0.5f), Vec2(0.0f, size * 0.25f), size * 0.4f, color);
  // The corner radius, 0.2 of the size, is close to half the 0.44 height, which turns the box into
  // rounded shoulders.
  Box(person, "Body", Vec2(0.5f), Vec2(0.0f, -size * 0.24f), Vec2(size * 0.62f, size * 0.44f), color, size * 0.2f);
  return person;
}

void UiKit::MedicCross(host::GameObject& parent, Vec2 anchor, Vec2 centre, float size) {
  host::GameObject& icon = Circle(parent, "Medic", anchor, centre, size, c::kRed).gameObject();
  Circle(icon, "Ring", Vec2(0.5f), Vec2(0.0f), size * 0.84f, Color(0.98f, 0.36f, 0.32f, 1.0f));
  Box(icon, "Bar", Vec2(0.5f), Vec2(0.0f), Vec2(size * 0.52f, size * 0.17f), c::kWhite, size * 0.03f);
  // The same two measures as the bar, swapped, so the arms of the cross come out equal.
  Box(icon, "Post", Vec2(0.5f), Vec2(0.0f), Vec2(size * 0.17f, size * 0.52f), c::kWhite, size * 0.03f);
}

// The fingertip is the hand's reference point. The finger is centred at -0.24 and is 0.5 high, so
// its top lies at +0.01 of the size, practically on the node's centre, where the ripple circles
// are. Place the node on the spot to be touched and the tip points at it.
host::GameObject& UiKit::Hand(host::GameObject& parent, std::string name, float size) {
  host::GameObject& hand = Rect(parent, std::move(name), Vec2(0.5f), Vec2(0.0f), Vec2(size));
  Circle(hand, "Ripple", Vec2(0.5f), Vec2(0.0f), size * 0.62f, Color(1.0f, 1.0f, 1.0f, 0.28f));
  Circle(hand, "Touch", Vec2(0.5f), Vec2(0.0f), size * 0.34f, Color(1.0f, 1.0f, 1.0f, 0.55f));
  const Color outline = c::kInk;
  // Both dark edges are made before either white shape, so the finger and palm merge without a
  // line between them. Each edge is larger than its fill by 0.04 of the size on each side: (0.26 -
  // 0.18) / 2 for the finger.
  Box(hand, "FingerEdge", Vec2(0.5f), Vec2(0.0f, -size * 0.24f), Vec2(size * 0.26f, size * 0.58f), outline,
      size * 0.13f);
  Box(hand, "PalmEdge", Vec2(0.5f), Vec2(size * 0.1f, -size * 0.6f), Vec2(size * 0.58f, size * 0.52f), outline,
      size * 0.18f);
  Box(hand, "Finger", Vec2(0.5f), Vec2(0.0f, -size * 0.24f), Vec2(size * 0.18f, size * 0.5f), c::kWhite, size * 0.09f);
  Box(hand, "Palm", Vec2(0.5f), Vec2(size * 0.1f, -size * 0.6f), Vec2(size * 0.5f, size * 0.44f), c::kWhite,
      size * 0.15f);
  for (int i = 0; i < 3; ++i)
    Box(hand, "Knuckle", Vec2(0.5f), Vec2(size * (0.12f + 0.11f * static_cast<float>(i)), -size * 0.42f),
        Vec2(size * 0.02f, size * 0.12f), Color(0.75f, 0.78f, 0.85f, 1.0f));
  return hand;
}

// Hangs from the top right corner: centred 190 units in and 320 wide, it ends 30 units from the
// right edge. The returned text starts at "0", and whoever holds it writes the balance. It sits
// right of the middle to leave room for the coin.
host::Text& UiKit::CoinPill(host::GameObject& screen) {
  host::GameObject& pill =
      Box(screen, "Balance", Vec2(1.0f, 1.0f), Vec2(-190.0f, -100.0f), Vec2(320.0f, 104.0f), c::kPanel, 52.0f)
          .gameObject();
  Coin(pill, Vec2(0.0f, 0.5f), Vec2(52.0f, 0.0f), 86.0f);
  host::Text& text =
      Label(pill, "MoneyText", Vec2(0.5f), Vec2(38.0f, 0.0f), Vec2(210.0f, 96.0f), "0", 56.0f, c::kWhite);
  return text;
}

void AddCanvas(host::GameObject& object) {
  object.AddComponent<host::Canvas>();
  object.AddComponent<host::RectNode>().SetStretch();
}

// Searches upwards from the parent on each call and caches nothing, so the panel can be built
// before it has a manager above it. The handlers accept the nullptr that comes back when there is
// none.
UIManager* SettingsPanel::Manager() const {
  for (host::Node* n = node().parent(); n; n = n->parent())
    if (UIManager* ui = n->gameObject().GetComponent<UIManager>()) return ui;
  return nullptr;
}

void SettingsPanel::OnTabClick() {
  if (host::GameObject* t = tab.Get()) t->SetActive(!t->activeSelf());
}

// The icon is set after EnableSound, from the static flag, so it shows the state the call left
// behind. Without a manager the icon is merely brought into line with the current flag.
void SettingsPanel::OnSoundClick() {
  if (UIManager* ui = Manager()) ui->EnableSound();
  if (host::GameObject* icon = soundImage.Get()) icon->SetActive(UIManager::soundEnabled);
}

void SettingsPanel::OnVibroClick() {
  if (UIManager* ui = Manager()) ui->EnableVibro();
  // Negated, unlike the sound icon, because the cross marks vibration as off.
  if (host::GameObject* cross = vibroCross.Get()) cross->SetActive(!UIManager::vibroEnabled);
}

// Copies x and y of the node's local position into the rect and drops z, so whatever moves the
// node as a plain transform also moves the widget. Running in LateUpdate picks up moves made in
// the same frame's Update.
void FollowNode::LateUpdate() {
  if (host::RectNode* rect = GetComponent<host::RectNode>()) rect->anchoredPosition = Vec2(node().localPosition());
}

// The card's own image being enabled is the switch: turning it on or off shows or hides the
// children and restarts the pop.
void PhraseCard::LateUpdate() {
  const host::Image* image = GetComponent<host::Image>();
  host::RectNode* rect = GetComponent<host::RectNode>();
  if (!image || !rect) return;
  // The full size is read once, before the first scaling. Reading it again later would take an
  // already scaled size and make the card drift with each pop.
  if (size_.x <= 0.0f) size_ = rect->sizeDelta;
  const bool on = image->enabled();
  if (on != shown_) {
    shown_ = on;
    age_ = 0.0f;
    for (host::Node* child : node().children()) child->gameObject().SetActive(on);
  }
  if (!on) return;
  // Pops in: grows past its size and settles within a fifth of a second.
  age_ += host::Time::deltaTime();
  const float t = std::min(age_ / 0.2f, 1.0f);
  // Starts from 0.55, passes the full size to about 1.04 near t = 0.75 and comes back to 1 at t =
  // 1, where the sine is practically zero. The clamp on t then holds it there for as long as the
  // card is on.
  const float s = 0.55f + 0.45f * t + 0.22f * std::sin(3.14159265f * t);
  rect->sizeDelta = size_ * s;
}

void SplashCard::LateUpdate() {
  // Polled each frame, so the bar needs no notice from the loader; with no bar set, nothing
  // happens.
  if (host::Image* b = bar.Get()) b->SetFillAmount(host::SplashScreen::progress());
}

}  // namespace content::detail
