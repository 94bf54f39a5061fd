// The pointer between a frontend and the game: a press that begins on a button is the
// button's (a click once, on release over it, never a touch for the game); any other press
// is the game's.
#include "host/ui/ui_pointer.h"

#include <gtest/gtest.h>

#include "host/input/input.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_node.h"
#include "tests/support/headless_scene.h"

namespace host {
namespace {

class Counter : public Component {
 public:
  HOST_COMPONENT(Counter)
  int clicks = 0;
  void OnClick() { ++clicks; }
};

// Records what the game sees of the pointer each frame.
class GameSide : public Component {
 public:
  HOST_COMPONENT(GameSide)
  int downs = 0;
  int heldFrames = 0;
  void Update() override {
    downs += Input::GetMouseButtonDown(0) ? 1 : 0;
    heldFrames += Input::GetMouseButton(0) ? 1 : 0;
  }
};

class UiPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    UiPointer::Reset();
    scene_.scene().latchInput = [] { Input::Latch(); };
    UiPointer::Attach(scene_.scene());
    GameObject& ui = scene_.Create("UI");
    ui.AddComponent<Canvas>();
    buttonObject_ = &scene_.Create("Play", &ui.node());
    // Canvas units: 400 x 200 at the bottom centre, 100 up; on a 540 x 960 screen that is
    // x 170..370, y 50..150 in pixels.
    buttonObject_->AddComponent<RectNode>().SetFixed(Vec2(0.5f, 0.0f), Vec2(400, 200), Vec2(0, 200));
    button_ = &buttonObject_->AddComponent<Button>();
    button_->Bind<&Counter::OnClick>(counter_);
  }

  // One frame with the pointer fed at p (pressed or not) before it.
  void Frame(Vec2 p, bool pressed) {
    UiPointer::Feed(p, pressed);
    scene_.Step();
  }

  test_support::HeadlessScene scene_;
  Counter& counter_ = scene_.Make<Counter>("Target");
  GameSide& game_ = scene_.Make<GameSide>("Game");
  GameObject* buttonObject_ = nullptr;
  Button* button_ = nullptr;
};

constexpr Vec2 kOnButton{270, 100};
constexpr Vec2 kOffButton{270, 600};

TEST_F(UiPointerTest, APressOnAButtonClicksItOnceAndNeverReachesTheGame) {
  Frame(kOnButton, true);
  EXPECT_EQ(UiPointer::held(), button_);
  Frame(kOnButton + Vec2(5, 5), true);  // a little wobble stays on the button
  EXPECT_EQ(counter_.clicks, 0);
  Frame(kOnButton, false);
  EXPECT_EQ(counter_.clicks, 1);
  scene_.Step(3);
  EXPECT_EQ(counter_.clicks, 1);
  EXPECT_EQ(game_.downs, 0);
  EXPECT_EQ(game_.heldFrames, 0);
  EXPECT_EQ(Input::mousePosition(), kOnButton);  // the game still follows where the pointer is
}

TEST_F(UiPointerTest, APressElsewhereIsTheGamesEvenWhenItEndsOnAButton) {
  Frame(kOffButton, true);
  EXPECT_EQ(UiPointer::held(), nullptr);
  Frame(kOnButton, true);
  Frame(kOnButton, false);
  scene_.Step();
  EXPECT_EQ(counter_.clicks, 0);
  EXPECT_EQ(game_.downs, 1);
  EXPECT_EQ(game_.heldFrames, 2);
}

TEST_F(UiPointerTest, ReleasedOffTheButtonIsNoClickAndStillNoTouch) {
  Frame(kOnButton, true);
  Frame(kOffButton, true);
  Frame(kOffButton, false);
  scene_.Step();
  EXPECT_EQ(counter_.clicks, 0);
  EXPECT_EQ(game_.downs, 0);
}

TEST_F(UiPointerTest, ButtonsThatTakeNoPressesLetItThrough) {
  struct Case {
    const char* what;
    void (*off)(GameObject&, Button&);
  } cases[] = {
      {"not interactable", [](GameObject&, Button& b) { b.interactable = false; }},
      {"disabled", [](GameObject&, Button& b) { b.SetEnabled(false); }},
      {"hidden", [](GameObject& o, Button&) { o.SetActive(false); }},
  };
  int downs = 0;
  for (const Case& c : cases) {
    c.off(*buttonObject_, *button_);
    Frame(kOnButton, true);
    Frame(kOnButton, false);
    scene_.Step();
    EXPECT_EQ(counter_.clicks, 0) << c.what;
    EXPECT_EQ(game_.downs, ++downs) << c.what;
    buttonObject_->SetActive(true);
    button_->SetEnabled(true);
    button_->interactable = true;
  }
}

TEST_F(UiPointerTest, AButtonDestroyedWhileHeldIsForgotten) {
  Frame(kOnButton, true);
  scene_.scene().Destroy(*buttonObject_);
  scene_.Step();
  EXPECT_EQ(UiPointer::held(), nullptr);
  Frame(kOnButton, false);
  scene_.Step();
  EXPECT_EQ(counter_.clicks, 0);
  EXPECT_EQ(game_.downs, 0);
}

TEST_F(UiPointerTest, AClickWhoseTargetIsGoneDoesNothing) {
  Frame(kOnButton, true);
  scene_.scene().Destroy(counter_.gameObject());
  Frame(kOnButton, false);
  scene_.Step();
  EXPECT_FALSE(button_->Click());
}

}  // namespace
}  // namespace host
