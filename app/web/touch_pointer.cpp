/*
 * Lets one finger or the mouse drive a single pointer, whichever presses first. Each handler first
 * checks who holds the pointer and refuses events from the others; accepted ones update the stored
 * state and pass it on to the UI.
 */
#include "app/web/touch_pointer.h"

#include "host/ui/ui_pointer.h"

namespace app {

void TouchPointer::Feed(float x, float yFromTop, bool down) {
  // At a height of 960, a touch 60 below the top becomes y = 900.
  position_ = host::Vec2(x, height_ - yFromTop);
  down_ = down;
  host::UiPointer::Feed(position_, down_);
}

bool TouchPointer::FingerDown(long id, float x, float y) {
  if (fingerHeld_ || down_) return false;  // the pointer is taken
  fingerHeld_ = true;
  finger_ = id;
  Feed(x, y, true);
  return true;
}

bool TouchPointer::FingerMove(long id, float x, float y) {
  if (!fingerHeld_ || id != finger_) return false;
  Feed(x, y, true);
  return true;
}

bool TouchPointer::FingerUp(long id, float x, float y) {
  if (!fingerHeld_ || id != finger_) return false;
  fingerHeld_ = false;
  Feed(x, y, false);
  return true;
}

bool TouchPointer::FingerCancel(long id) {
  if (!fingerHeld_ || id != finger_) return false;
  fingerHeld_ = false;
  down_ = false;
  // position_ is already bottom-up; the private Feed would flip it again.
  host::UiPointer::Feed(position_, false);
  return true;
}

void TouchPointer::Lift() {
  if (!down_ && !fingerHeld_) return;
  fingerHeld_ = false;
  down_ = false;
  host::UiPointer::Feed(position_, false);
}

bool TouchPointer::MouseDown(float x, float y) {
  if (fingerHeld_ || down_) return false;
  Feed(x, y, true);
  return true;
}

bool TouchPointer::MouseMove(float x, float y) {
  if (fingerHeld_) return false;
  Feed(x, y, down_);
  return true;
}

bool TouchPointer::MouseUp(float x, float y) {
  // Refuses a release that had no accepted press before it.
  if (fingerHeld_ || !down_) return false;
  Feed(x, y, false);
  return true;
}

}  // namespace app
