// Level templates: a checked level file made into the object template the scene controller
// instantiates. The root is named after the file ("01-outpost") and carries a `Level` with
// the file's values; its child "LevelCenter" is the centre node the player orbits. The
// scene owns the template; its sections (blocks, enemies, ...) are not built into objects yet.
#pragma once

#include "content/level_data.h"
#include "host/core/game_object.h"
#include "host/core/scene.h"

namespace content {

/// Name of the centre node in every level, as the trace shows it.
inline constexpr const char* kLevelCenterName = "LevelCenter";

host::GameObject& BuildLevelTemplate(host::Scene& scene, const LevelData& data);

}  // namespace content
