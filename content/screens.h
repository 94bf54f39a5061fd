// Screens: the game's UI as the player sees it, on the 1080 x 1920 portrait canvas.
//   BuildScreenTemplates  the four screen templates UIManager creates (main menu, win, in-game,
//                         lose, in that order), each with its game class, its widgets and its
//                         buttons (content/buttons.h names them)
//   BuildOverlays         live objects above the screens, under the UI root: the praise
//                         phrases (two a tier), the frame-rate counter (hidden), the pause
//                         overlay (hidden until the frontend pauses) and, last so
//                         it covers everything, the splash overlay over its title card
//   BuildConfetti         the win confetti, bursts of colour in front of the camera
// The scene owns everything built here.
#pragma once

#include "game/ui/ui_settings.h"
#include "host/core/game_object.h"
#include "host/core/node.h"
#include "host/core/scene.h"

class PauseMenu;

namespace content {

UISettings BuildScreenTemplates(host::Scene& scene);
/// Returns the pause menu.
PauseMenu& BuildOverlays(host::Scene& scene, host::GameObject& uiRoot);
void BuildConfetti(host::Scene& scene, host::Node& camera);

}  // namespace content
