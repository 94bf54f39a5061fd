// Light: the scene's directional light (the sun), as plain data the window draws with. It
// shines along its node's +Z; the window lights the scene with the first enabled Light on an
// active object, and casts shadows from it when `shadows` is set. The owner object owns it.
#pragma once

#include "host/core/component.h"
#include "host/math/types.h"

namespace host {

class Light final : public Component {
 public:
  HOST_COMPONENT(Light)
  Light() : Component(HostKind::Light) {}

  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;
};

}  // namespace host
