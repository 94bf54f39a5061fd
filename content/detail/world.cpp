#include "content/detail/world.h"

#include "host/core/game_object.h"
#include "host/fx/environment.h"
#include "host/fx/light.h"

namespace content::detail {

LevelLook::LevelLook(const LevelData& data)
    : groundHeight(GroundHeightFor(data)),
      skyTop(data.skyColor.value_or(kSkyTop)),
      skyHorizon(data.horizonColor.value_or(kSkyHorizon)) {}

void LevelLook::Awake() {
  // Every level sets the whole sky, so one level's colours never leak into the next.
  host::EnvironmentSettings& env = host::Environment::settings();
  env.groundHeight = groundHeight;
  env.skyTop = skyTop;
  env.skyHorizon = skyHorizon;
}

constexpr float kValleyDepth = 24.0f;

float GroundHeightFor(const LevelData& data) {
  // Far below the level, so the level stands on a plateau over a hazy valley and its own
  // shadow falls out of sight.
  const float below = data.killZone ? data.killZone->position.y - data.killZone->size.y * 0.5f : data.center.y - 8.0f;
  return below - kValleyDepth;
}

void AddWorld(host::Scene& scene) {
  host::GameObject& sun = scene.CreateObject("Sun");
  // High and from behind the player's left shoulder, so towers cast shadows towards the back.
  sun.node().SetLocalEulerAngles(host::Vec3(52.0f, 35.0f, 0.0f));
  host::Light& light = sun.AddComponent<host::Light>();
  light.color = host::Color(1.0f, 0.95f, 0.86f, 1.0f);
  light.intensity = 0.8f;

  host::EnvironmentSettings& env = host::Environment::settings();
  env.skyTop = LevelLook::kSkyTop;
  env.skyHorizon = LevelLook::kSkyHorizon;
  env.ambientSky = host::Color(0.50f, 0.56f, 0.68f, 1.0f);
  env.ambientGround = host::Color(0.34f, 0.32f, 0.30f, 1.0f);
  env.fogStart = 25.0f;
  env.fogEnd = 120.0f;
  env.groundColor = host::Color(0.43f, 0.60f, 0.36f, 1.0f);
}

}  // namespace content::detail
