// Joystick: the floating on-screen joystick. It appears where a press begins and, while that
// press is held, reports the drag from there over its radius, clamped to the unit circle;
// released (or switched off), it hides and reports (0, 0). It reads the latched pointer of
// host/input, so scripted input and a mouse or finger move it alike, and every reader in a
// frame sees the same value; it needs no frame step of its own. The window draws it from
// the read-outs below.
#pragma once

#include "host/core/component.h"
#include "host/math/types.h"

namespace host {

class Joystick final : public Component {
 public:
  HOST_COMPONENT(Joystick)
  Joystick() : Component(HostKind::Joystick) {}

  /// Radius of the knob's travel as a fraction of the screen's shorter side, so a drag of
  /// the same share of the screen deflects it alike at any window size.
  float radius = 0.125f;

  /// The drag over the radius: length at most 1, so each component is in -1..1.
  Vec2 Direction() const;

  /// A press is held and the joystick is active and enabled.
  bool isShown() const;
  /// Where the press began, in screen pixels (origin bottom-left).
  Vec2 center() const;
  /// The knob: the pointer, kept within radiusPixels of the centre.
  Vec2 knob() const;
  /// The radius on the current screen, never below one pixel.
  float radiusPixels() const;
};

}  // namespace host
