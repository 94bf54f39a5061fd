// The world around the levels: the sun (the scene's directional light) and the sky, fog and
// ground settings, and LevelLook, which sets the ground of the environment below each level
// as it is created (under the level's kill zone, so what falls out of play falls past it).
#pragma once

#include "content/level_data.h"
#include "host/core/component.h"
#include "host/core/scene.h"

namespace content::detail {

class LevelLook : public host::Component {
 public:
  HOST_COMPONENT(LevelLook)

  LevelLook() = default;
  explicit LevelLook(float groundHeight) : groundHeight(groundHeight) {}

  float groundHeight = -8.0f;
  void Awake() override;
};

/// The ground height for a level: well below the bottom of its kill zone (or of 8 units
/// under the centre when it has none), so what falls out of play falls past it.
float GroundHeightFor(const LevelData& data);

/// The sun and the environment settings.
void AddWorld(host::Scene& scene);

}  // namespace content::detail
