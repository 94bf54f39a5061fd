// Where a world point shows through the player's camera, as a player's eye would place it:
// shared by the bot and the page's test hooks, so both read the screen the same way.
#pragma once

#include "content/main_scene.h"
#include "host/math/types.h"

namespace app {

/// Where `world` shows on the screen (pixels of host::Input::screenSize(), origin bottom-left),
/// if it is in front of the camera and on the screen.
bool ScreenPoint(const content::MainScene& scene, const host::Vec3& world, host::Vec2& out);

}  // namespace app
