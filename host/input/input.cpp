#include "host/input/input.h"

namespace host {
namespace {

struct PointerState {
  // Fed since the last latch.
  Vec2 fedPosition{0.0f};
  bool fedPressed = false;
  bool fedAny = false;  // a position has ever been fed
  int owedChanges = 0;  // button changes fed that the game has not seen yet

  // What the game sees this frame.
  Vec2 position{0.0f};
  Vec2 pressPosition{0.0f};
  bool hasPosition = false;
  bool held = false;
  bool down = false;
  bool up = false;
  Vec2 axes{0.0f};

  bool multiTouch = true;
  Vec2 screen{540.0f, 960.0f};
};

PointerState& State() {
  static PointerState state;
  return state;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && State().down; }
bool Input::GetMouseButton(int button) { return button == 0 && State().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().up; }
Vec2 Input::mousePosition() { return State().position; }
Vec2 Input::pressPosition() { return State().pressPosition; }

float Input::GetAxis(std::string_view name) {
  if (name == "Mouse X") return State().axes.x;
  if (name == "Mouse Y") return State().axes.y;
  return 0.0f;
}

void Input::ResetInputAxes() {
  PointerState& s = State();
  s.axes = Vec2(0.0f);
  s.down = false;
  s.up = false;
}

void Input::SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }
bool Input::multiTouchEnabled() { return State().multiTouch; }

void Input::FeedPointer(const Vec2& position, bool pressed) {
  PointerState& s = State();
  s.fedPosition = position;
  s.fedAny = true;
  if (pressed != s.fedPressed) {
    s.fedPressed = pressed;
    ++s.owedChanges;
    // Keep at most one whole click queued behind the change being shown; dropping pairs keeps
    // the parity, so the button still ends where the feed left it.
    if (s.owedChanges > 3) s.owedChanges -= 2;
  }
}

void Input::SetScreenSize(const Vec2& pixels) { State().screen = pixels; }
Vec2 Input::screenSize() { return State().screen; }

void Input::Latch() {
  PointerState& s = State();
  s.down = false;
  s.up = false;
  if (s.owedChanges > 0) {
    --s.owedChanges;
    s.held = !s.held;
    (s.held ? s.down : s.up) = true;
  }

  if (s.fedAny) {
    // Only a held pointer moves the axes, and a press starts from where it lands: on a touch
    // screen every new touch is a jump from where the last one lifted.
    const bool dragging = s.held && !s.down && s.hasPosition;
    s.axes = dragging ? (s.fedPosition - s.position) * kAxisPerPixel : Vec2(0.0f);
    s.position = s.fedPosition;
    s.hasPosition = true;
  } else {
    s.axes = Vec2(0.0f);
  }
  if (s.down) s.pressPosition = s.position;
}

void Input::Reset() { State() = PointerState{}; }

}  // namespace host
