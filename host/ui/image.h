// Image: a coloured rectangle on a UI object, optionally textured, optionally filled only in
// part (horizontally, from the left). The component's enabled flag shows or hides it. Plain
// data that host/render draws.
#pragma once

#include <algorithm>

#include "host/core/component.h"
#include "host/math/types.h"
#include "host/ui/texture.h"

namespace host {

class Image : public Component {
 public:
  HOST_COMPONENT(Image)

  enum class Type { Simple, Filled };

  Image() = default;
  explicit Image(const Color& c) : color(c) {}

  Color color{1.0f};
  TextureId texture;  ///< none: a plain colour
  Type type = Type::Simple;
  /// Rounds the corners by this many canvas units (0: square).
  float cornerRadius = 0.0f;

  /// Part of the image shown when Filled, kept within 0..1 (not a number counts as 0).
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f; }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace host
