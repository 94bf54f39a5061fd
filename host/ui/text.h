// Text: a line (or lines, split at '\n') of text on a UI object, drawn in DejaVu Sans at
// fontSize canvas units, aligned within the object's rectangle. Plain data that host/render
// draws; the component's enabled flag shows or hides it.
#pragma once

#include <string>

#include "host/core/component.h"
#include "host/math/types.h"

namespace host {

class Text : public Component {
 public:
  HOST_COMPONENT(Text)

  enum class Align { Start, Center, End };

  Text() = default;
  Text(std::string s, float size, const Color& c) : text(std::move(s)), fontSize(size), color(c) {}

  std::string text;
  float fontSize = 48.0f;
  Color color{1.0f};
  Align horizontal = Align::Center;
  Align vertical = Align::Center;
  bool bold = false;
  /// Draws a soft shadow under the glyphs, so text reads over the 3D view.
  bool shadow = true;
};

}  // namespace host
