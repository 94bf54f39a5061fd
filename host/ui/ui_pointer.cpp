#include "host/ui/ui_pointer.h"

#include <array>

#include "host/core/ref.h"
#include "host/core/routine.h"
#include "host/core/scene.h"
#include "host/input/input.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"

namespace host {
namespace {

struct PointerState {
  bool pressed = false;   // as last fed
  bool captured = false;  // the current press began on a button
  Ref<Button> holder;     // that button, while it lives
  std::array<Ref<Button>, UiPointer::kMaxPendingClicks> clicks;
  int clickCount = 0;
};

PointerState& State() {
  static PointerState state;
  return state;
}

Routine DeliveryRoutine() {
  for (;;) {
    UiPointer::DeliverClicks();
    co_await NextFrame();
  }
}

}  // namespace

void UiPointer::Attach(Scene& scene) { scene.StartPhaseRoutine(DispatchPhase::Update, DeliveryRoutine()); }

Button* UiPointer::ButtonAt(const Vec2& position) {
  const Vec2 screen = Input::screenSize();
  const Vec2 at = Canvas::ScreenToCanvas(position, screen);
  Button* hit = nullptr;
  // The last match in drawing order is the one on top.
  for (Canvas* canvas : Canvas::All()) {
    canvas->ForEachWidget(screen, [&](GameObject& object, const Rect& rect) {
      if (!rect.Contains(at)) return;
      if (Button* b = object.GetComponent<Button>(); b && b->Accepts()) hit = b;
    });
  }
  return hit;
}

Button* UiPointer::held() { return State().holder.Get(); }

void UiPointer::Feed(const Vec2& position, bool pressed) {
  PointerState& s = State();
  const bool began = pressed && !s.pressed;
  const bool ended = !pressed && s.pressed;
  s.pressed = pressed;

  if (began) {
    s.holder = ButtonAt(position);
    s.captured = s.holder.Get() != nullptr;
  }
  if (!s.captured) {
    Input::FeedPointer(position, pressed);
    return;
  }
  if (ended) {
    Button* holder = s.holder.Get();
    if (holder && ButtonAt(position) == holder && s.clickCount < kMaxPendingClicks) s.clicks[s.clickCount++] = holder;
    s.holder = nullptr;
    s.captured = false;
  }
  Input::FeedPointer(position, false);  // the game follows the pointer but not this press
}

void UiPointer::DeliverClicks() {
  PointerState& s = State();
  // Handlers may feed the pointer or click again; those wait for the next delivery.
  const int count = s.clickCount;
  s.clickCount = 0;
  std::array<Ref<Button>, kMaxPendingClicks> clicks = s.clicks;
  for (int i = 0; i < count; ++i) {
    Button* b = clicks[static_cast<std::size_t>(i)].Get();
    if (b && b->Accepts()) b->Click();
  }
}

void UiPointer::Reset() { State() = PointerState{}; }

}  // namespace host
