// Input: the pointer as the game sees it this frame (primary button went down, is held, went
// up; position; the "Mouse X"/"Mouse Y" axes), latched once at the start of each frame from
// whatever feeds it (the window, or scripted input in headless runs).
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
  /// "Mouse X" or "Mouse Y": pointer movement since the last frame, scaled; 0 for other names.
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
};

}  // namespace host
