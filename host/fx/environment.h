// Environment: how the world around the scene looks, as static settings the window reads each
// frame: the sky gradient, the ambient light from above and below, the distance fog (linear
// from fogStart to fogEnd, into the horizon colour) and the ground, a plane that reaches past
// the fog. Run-long state; the scene's content sets it.
#pragma once

#include "host/math/types.h"

namespace host {

struct EnvironmentSettings {
  Color skyTop{0.30f, 0.55f, 0.92f, 1.0f};
  Color skyHorizon{0.80f, 0.89f, 0.98f, 1.0f};
  Color ambientSky{0.52f, 0.58f, 0.70f, 1.0f};
  Color ambientGround{0.36f, 0.33f, 0.30f, 1.0f};
  float fogStart = 30.0f;
  float fogEnd = 140.0f;
  bool ground = true;
  float groundHeight = 0.0f;
  Color groundColor{0.46f, 0.62f, 0.38f, 1.0f};
};

class Environment {
 public:
  static EnvironmentSettings& settings() { return settings_; }

 private:
  static inline EnvironmentSettings settings_;
};

}  // namespace host
