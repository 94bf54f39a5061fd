// Autoplay: the built-in bot for unattended runs. It plays as a player would, from what is on
// the screen alone: the screen shown, and where the enemies in plain view, the aim marker and any
// TNT flying at the player appear through the camera. It acts only through the pointer and the
// screens' buttons. On a screen with a way forward it looks for a moment, then presses on
// (start, next, retry); in play it holds the pointer down (the guns fire while held) and drags
// so the aim marker slides onto the nearest visible enemy (or onto a TNT about to reach the
// player), pressing again from the middle when the drag nears the screen's edge. With no
// enemy in view it drags sideways, which turns the player round the level. Runs once per
// frame in the update phase; what it feeds reaches the game at the next frame's latch.
#pragma once

#include <vector>

#include "content/main_scene.h"
#include "host/core/object_id.h"
#include "host/math/types.h"

class Enemy;
class UIScreen;

namespace app {

class Autoplay {
 public:
  /// Seconds of game time a screen stays up before the bot presses on.
  static constexpr double kLookSeconds = 1.0;
  /// A TNT this close to the player is shot before any enemy.
  static constexpr float kTntAlarm = 7.0f;

  explicit Autoplay(content::MainScene& scene) : scene_(&scene) {}
  void Think();

 private:
  void PressOn(const UIScreen& shown);
  void Play();
  void Feed(const host::Vec2& position, bool down);
  /// Where a world point shows on the screen (pixels, origin bottom-left), if in front of the
  /// camera and on the screen.
  bool OnScreen(const host::Vec3& world, host::Vec2& out) const;
  /// Nothing solid stands between the camera and the enemy's point.
  bool InSight(const Enemy& enemy, const host::Vec3& point) const;

  content::MainScene* scene_;
  const UIScreen* seen_ = nullptr;
  double seenAt_ = 0.0;
  host::Vec2 pointer_{270.0f, 480.0f};
  bool down_ = false;
  host::ObjectId target_;  // the enemy aimed at, kept while it stays in view
  std::vector<Enemy*> enemies_;  // kept to reuse its room from frame to frame
};

}  // namespace app
