// Autoplay: the built-in bot for unattended runs. It plays as a player would, from what is on
// the screen alone: the screen shown, and where the things in plain view (glass does not hide
// them), the aim marker and any TNT flying at the player appear through the camera. It acts
// only through the pointer and the screens' buttons. On a screen with a way forward it looks
// for a moment, then presses on (start, next, retry); in play it holds the pointer down (the
// guns fire while held) and drags so the aim marker slides onto what matters most: a TNT about
// to reach the player, a health pickup when hurt, a destroyable block whose fall would kill
// the enemies on it (once the guns break blocks: one shot beats many), a hostage's guard
// while the last enemy still stands, the enemies (the boss last), pressing again from the
// middle when the drag nears the screen's edge. A target that will not end in six seconds is
// left alone for as long. With nothing in view it drags sideways, which turns the player
// round the level. Runs once per frame in the update phase; what it feeds reaches the game at
// the next frame's latch.
#pragma once

#include <vector>

#include "content/main_scene.h"
#include "host/core/object_id.h"
#include "host/math/types.h"

class Destroyable;
class Enemy;
class Health;
class Killer;
class UIScreen;

namespace app {

class Autoplay {
 public:
  /// Seconds of game time a screen stays up before the bot presses on.
  static constexpr double kLookSeconds = 1.0;
  /// A TNT this close to the player is shot before any enemy.
  static constexpr float kTntAlarm = 7.0f;
  /// Seconds on one target after which the bot leaves it for as long.
  static constexpr double kGiveUpSeconds = 6.0;

  explicit Autoplay(content::MainScene& scene) : scene_(&scene) {}
  void Think();

 private:
  void PressOn(const UIScreen& shown);
  void Play();
  void Feed(const host::Vec2& position, bool down);
  /// Where a world point shows on the screen (pixels, origin bottom-left), if in front of the
  /// camera and on the screen.
  bool OnScreen(const host::Vec3& world, host::Vec2& out) const;
  struct Choice {
    bool found = false;
    int rank = 0;  // lower goes first
    float distance = 0.0f;
    host::Vec2 at{0.0f};
    host::ObjectId id;
    bool held = false;
  };
  /// Takes a target into the choice if it ranks before what is chosen and shows on the
  /// screen in plain view: of `owner`, or with nothing at all in the way.
  void Consider(Choice& choice, int rank, float distance, const host::Vec3& point, const host::Node* owner,
                host::ObjectId id, bool nothingBetween = false) const;
  /// Nothing solid but glass stands between the camera and the point of `owner`.
  bool InSight(const host::Node& owner, const host::Vec3& point) const;
  /// Nothing solid but glass stands between the camera and the point.
  bool Clear(const host::Vec3& point) const;
  /// A living enemy stands on the block's stack high enough to die of its fall.
  bool Supports(const Destroyable& block) const;

  content::MainScene* scene_;
  const UIScreen* seen_ = nullptr;
  double seenAt_ = 0.0;
  host::Vec2 pointer_{270.0f, 480.0f};
  bool down_ = false;
  host::ObjectId target_;  // what is aimed at, kept while it stays in view
  double heldSince_ = 0.0;
  host::ObjectId skipped_;  // given up on until skippedUntil_
  double skippedUntil_ = 0.0;
  // Kept to reuse their room from frame to frame.
  std::vector<Enemy*> enemies_;
  std::vector<Health*> pickups_;
  std::vector<Destroyable*> blocks_;
  std::vector<Killer*> guards_;
};

}  // namespace app
