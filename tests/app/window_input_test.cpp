// SDL's mouse and touch events, pushed through SDL's own queue (SDL_PushEvent, then polled
// as the window's loop polls them), reach the game as one pointer: a drag moves the axes and
// the joystick the same way from a mouse and from a finger, the mouse events SDL makes from
// touches are not counted twice, and a click or tap on a button presses it once. Needs only
// SDL's event queue, no display.
#include "app/window_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/input/input.h"
#include "host/input/joystick.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_node.h"
#include "host/ui/ui_pointer.h"
#include "tests/support/headless_scene.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Seen {
  float x, y;        // the "Mouse X" and "Mouse Y" axes
  host::Vec2 stick;  // the joystick's direction
  bool shown, down, held;
};

class Recorder : public host::Component {
 public:
  HOST_COMPONENT(Recorder)
  host::Ref<host::Joystick> stick;
  std::vector<Seen> frames;
  void Update() override {
    const host::Joystick* j = stick.Get();
    frames.push_back({host::Input::GetAxis("Mouse X"), host::Input::GetAxis("Mouse Y"), j->Direction(), j->isShown(),
                      host::Input::GetMouseButtonDown(0), host::Input::GetMouseButton(0)});
  }
};

class Clicks : public host::Component {
 public:
  HOST_COMPONENT(Clicks)
  int count = 0;
  void OnClick() { ++count; }
};

enum class Device { Mouse, Finger };
enum class Action { Down, Move, Up };

// One pointer event as SDL delivers it, in window points from the top-left. A finger also
// brings the mouse event SDL would make from it, marked as coming from touch.
void Push(Device device, Action action, int x, int y) {
  SDL_Event e{};
  if (device == Device::Finger) {
    e.type = action == Action::Down ? SDL_FINGERDOWN : action == Action::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = static_cast<float>(x) / kWidth;
    e.tfinger.y = static_cast<float>(y) / kHeight;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  SDL_Event m{};
  const Uint32 which = device == Device::Finger ? SDL_TOUCH_MOUSEID : 0;
  if (action == Action::Move) {
    m.type = SDL_MOUSEMOTION;
    m.motion.which = which;
    m.motion.x = x;
    m.motion.y = y;
  } else {
    m.type = action == Action::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    m.button.which = which;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = x;
    m.button.y = y;
  }
  ASSERT_EQ(SDL_PushEvent(&m), 1) << SDL_GetError();
}

class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    host::Input::Reset();
    host::UiPointer::Reset();
    input_.SetWindowSize(kWidth, kHeight);
    scene_.scene().latchInput = [] { host::Input::Latch(); };
    host::UiPointer::Attach(scene_.scene());
    recorder_.stick = &scene_.Make<host::Joystick>("Joystick");
    host::GameObject& ui = scene_.Create("UI");
    ui.AddComponent<host::Canvas>();
    // The top-left corner of the screen, 120 x 120 points.
    host::GameObject& button = scene_.Create("Pause", &ui.node());
    button.AddComponent<host::RectNode>().SetFixed(host::Vec2(0.0f, 1.0f), host::Vec2(240, 240));
    button.AddComponent<host::Button>().Bind<&Clicks::OnClick>(clicks_);
  }
  void TearDown() override { SDL_Quit(); }

  // A frame as the window runs one: what SDL has queued goes to the pointer, then the game.
  void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) input_.Handle(e);
    scene_.Step();
  }

  // A drag of 4 frames to the right and up from (200, 500), then the release.
  std::vector<Seen> Drag(Device device) {
    host::Input::Reset();
    host::UiPointer::Reset();
    recorder_.frames.clear();
    Push(device, Action::Down, 200, 500);
    Frame();
    for (int i = 1; i <= 4; ++i) {
      Push(device, Action::Move, 200 + 15 * i, 500 - 10 * i);
      Frame();
    }
    Push(device, Action::Up, 260, 460);
    Frame();
    Frame();
    return recorder_.frames;
  }

  test_support::HeadlessScene scene_;
  app::WindowInput input_;
  Recorder& recorder_ = scene_.Make<Recorder>("Recorder");
  Clicks& clicks_ = scene_.Make<Clicks>("Clicks");
};

TEST_F(WindowInputTest, AMouseDragAndAFingerDragReachTheAxesAndTheJoystickAlike) {
  const std::vector<Seen> mouse = Drag(Device::Mouse);
  const std::vector<Seen> finger = Drag(Device::Finger);
  ASSERT_EQ(mouse.size(), 7u);
  ASSERT_EQ(finger.size(), mouse.size());
  for (std::size_t i = 0; i < mouse.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(finger[i].x, mouse[i].x, 1e-3f);
    EXPECT_NEAR(finger[i].y, mouse[i].y, 1e-3f);
    EXPECT_NEAR(finger[i].stick.x, mouse[i].stick.x, 1e-4f);
    EXPECT_NEAR(finger[i].stick.y, mouse[i].stick.y, 1e-4f);
    EXPECT_EQ(finger[i].shown, mouse[i].shown);
    EXPECT_EQ(finger[i].down, mouse[i].down);
    EXPECT_EQ(finger[i].held, mouse[i].held);
  }
  // And it is the drag itself: one press, 15 points right and 10 up a frame (y grows upwards
  // in the game), the stick deflected right and up, all gone after the release.
  EXPECT_TRUE(mouse[0].down && mouse[0].shown);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_FALSE(mouse[i].down);
    EXPECT_FLOAT_EQ(mouse[i].x, 15 * host::Input::kAxisPerPixel);
    EXPECT_FLOAT_EQ(mouse[i].y, 10 * host::Input::kAxisPerPixel);
  }
  const host::Vec2 expected = host::Vec2(30.0f, 20.0f) / recorder_.stick->radiusPixels();
  EXPECT_NEAR(mouse[2].stick.x, expected.x, 1e-4f);
  EXPECT_NEAR(mouse[2].stick.y, expected.y, 1e-4f);
  EXPECT_FALSE(mouse[6].held || mouse[6].shown);
  EXPECT_EQ(clicks_.count, 0);
}

TEST_F(WindowInputTest, AClickOrATapOnAButtonPressesItOnceAndTheGameSeesNoTouch) {
  for (Device device : {Device::Mouse, Device::Finger}) {
    Push(device, Action::Down, 50, 40);
    Frame();
    Push(device, Action::Up, 52, 41);
    Frame();
    Frame();
  }
  EXPECT_EQ(clicks_.count, 2);
  for (const Seen& s : recorder_.frames) EXPECT_FALSE(s.down || s.held || s.shown);
}

TEST_F(WindowInputTest, ASecondFingerAndTheMouseWaitWhileTheFirstFingerHoldsThePointer) {
  Push(Device::Finger, Action::Down, 200, 500);
  Frame();
  SDL_Event other{};
  other.type = SDL_FINGERDOWN;
  other.tfinger.fingerId = 8;
  other.tfinger.x = 0.9f;
  other.tfinger.y = 0.9f;
  SDL_PushEvent(&other);
  Push(Device::Mouse, Action::Move, 10, 10);
  Frame();
  EXPECT_NEAR(host::Input::mousePosition().x, 200.0f, 1e-3f);
  EXPECT_NEAR(host::Input::mousePosition().y, kHeight - 500.0f, 1e-3f);
  EXPECT_TRUE(recorder_.frames.back().held);
}

}  // namespace
