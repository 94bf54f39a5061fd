/*
 * Works out the stick on demand from the latched pointer and screen size, keeping no drag state
 * between calls.
 */
#include "host/input/joystick.h"

#include <algorithm>

#include "host/input/input.h"

namespace host {

bool Joystick::isShown() const { return Input::GetMouseButton(0) && isActiveAndEnabled(); }

Vec2 Joystick::center() const { return Input::pressPosition(); }

float Joystick::radiusPixels() const {
  const Vec2 screen = Input::screenSize();
  // The floor keeps Direction from dividing by zero; 0.125 of a 540 x 960 screen gives 67.5
  // pixels.
  return std::max(1.0f, radius * std::min(screen.x, screen.y));
}

Vec2 Joystick::Direction() const {
  if (!isShown()) return Vec2(0.0f);
  const Vec2 offset = (Input::mousePosition() - center()) / radiusPixels();
  const float length = glm::length(offset);
  return length > 1.0f ? offset / length : offset;
}

Vec2 Joystick::knob() const { return center() + Direction() * radiusPixels(); }

}  // namespace host
