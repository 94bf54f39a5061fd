// The world around the levels: the sun (the scene's directional light) and the sky, fog and
// ground settings, and LevelLook, which sets the environment's sky and its ground below each
// level as it is created (the sky the level file asks for, else the game's own; the ground
// under the level's kill zone, so what falls out of play falls past it).
#pragma once

#include "content/level_data.h"
#include "host/core/component.h"
#include "host/core/scene.h"

namespace content::detail {

class LevelLook : public host::Component {
 public:
  HOST_COMPONENT(LevelLook)

  LevelLook() = default;
  explicit LevelLook(const LevelData& data);

  float groundHeight = -8.0f;
  host::Color skyTop = kSkyTop;
  host::Color skyHorizon = kSkyHorizon;
  void Awake() override;

  static constexpr host::Color kSkyTop{0.27f, 0.52f, 0.90f, 1.0f};
  static constexpr host::Color kSkyHorizon{0.80f, 0.88f, 0.97f, 1.0f};
};

/// The ground height for a level: well below the bottom of its kill zone (or of 8 units
/// under the centre when it has none), so what falls out of play falls past it.
float GroundHeightFor(const LevelData& data);

/// The sun and the environment settings.
void AddWorld(host::Scene& scene);

}  // namespace content::detail
