// Autoplay: the built-in bot for unattended runs. For now it plays the screens: once a screen
// with a way forward has been up for a moment, as a player would look at it, it presses that
// screen's button (start on the menu, next on the win screen, retry on the lose screen).
// Aiming and firing join it with the player's guns. Runs once per frame in the update phase.
#pragma once

#include "content/main_scene.h"

class UIScreen;

namespace app {

class Autoplay {
 public:
  /// Seconds of game time a screen stays up before the bot presses on.
  static constexpr double kLookSeconds = 1.0;

  explicit Autoplay(content::MainScene& scene) : scene_(&scene) {}
  void Think();

 private:
  content::MainScene* scene_;
  const UIScreen* seen_ = nullptr;
  double seenAt_ = 0.0;
};

}  // namespace app
