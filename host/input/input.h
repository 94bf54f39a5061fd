// Input: the pointer as the game sees it this frame (primary button went down, is held, went
// up; position; the "Mouse X"/"Mouse Y" axes), latched once at the start of each frame from
// whatever feeds it (the window, or scripted input in headless runs).
//
// Static, run-long state owned here. A frontend feeds the pointer between frames; the last
// position and button state before the latch win, but the button never loses a press: a click
// that starts and ends between two latches shows as down (and held) in one frame and up in the
// next. The visible button changes at most once per frame, so it may trail the feed by a frame
// or two; extra clicks squeezed between the same two latches count as one. Only button 0 (the
// mouse, or the first touch) exists. Install Latch as the scene's latchInput hook.
#pragma once

#include <string_view>

#include "host/math/types.h"

namespace host {

class Input {
 public:
  // Read by game code.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  /// Pointer position in screen pixels, origin bottom-left.
  static Vec2 mousePosition();
  /// Where the press now held (or the last one) began: the position latched with its down edge.
  static Vec2 pressPosition();
  /// "Mouse X" or "Mouse Y": movement of the held pointer since the last frame, scaled; 0 on
  /// the frame of a press, while released, and for other names.
  static float GetAxis(std::string_view name);
  /// Zeroes the axes and button edges for the rest of this frame.
  static void ResetInputAxes();
  static void SetMultiTouchEnabled(bool enabled);
  static bool multiTouchEnabled();

  // Written by a frontend, between frames.
  static void FeedPointer(const Vec2& position, bool pressed);
  static void SetScreenSize(const Vec2& pixels);
  static Vec2 screenSize();

  /// Called by the scene at the start of each frame.
  static void Latch();

  /// Axis units per pixel of pointer movement while the button is held (a drag).
  static constexpr float kAxisPerPixel = 0.1f;

  /// Back to the start state (released, no position, multi-touch on, 540 x 960 screen); for
  /// tests and a fresh run.
  static void Reset();
};

}  // namespace host
