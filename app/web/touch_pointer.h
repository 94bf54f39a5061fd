// TouchPointer: a browser's touches and mouse made into the game's single pointer, fed to
// host::UiPointer in screen points with the origin bottom-left. The first finger down is the
// pointer while it stays down; other fingers are ignored until it lifts. The mouse (left
// button) is the pointer while no finger holds it. A cancelled touch lifts the pointer where
// it was, so a drag never sticks. Positions come in as the page gives them: points from the
// canvas's top-left. Plain logic, no browser calls, so it is tested natively.
#pragma once

#include "host/math/types.h"

namespace app {

class TouchPointer {
 public:
  /// The canvas's height in points, which turns top-down page rows into bottom-up ones.
  void SetHeight(float height) { height_ = height > 0.0f ? height : 1.0f; }

  // Each returns whether the event moved or pressed the pointer.
  bool FingerDown(long id, float x, float y);
  bool FingerMove(long id, float x, float y);
  bool FingerUp(long id, float x, float y);
  bool FingerCancel(long id);
  bool MouseDown(float x, float y);
  bool MouseMove(float x, float y);
  bool MouseUp(float x, float y);
  /// Lets go of whatever holds the pointer (the page was hidden mid-drag).
  void Lift();

  bool down() const { return down_; }
  bool fingerHeld() const { return fingerHeld_; }
  host::Vec2 position() const { return position_; }

 private:
  void Feed(float x, float yFromTop, bool down);

  float height_ = 960.0f;
  bool down_ = false;
  bool fingerHeld_ = false;
  long finger_ = 0;
  host::Vec2 position_{0.0f};
};

}  // namespace app
