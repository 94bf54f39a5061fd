// Autoplay: the built-in bot for unattended runs. It plays as a player would, from what is on
// the screen alone: the screen shown, and where the things in plain view (glass does not hide
// them), the aim marker and any TNT flying at the player appear through the camera. It acts
// only through the pointer and the screens' buttons. On a screen with a way forward it looks
// for a moment, then presses on (start, next, retry); in play it holds the pointer down (the
// guns fire while held) and drags so the aim marker slides onto what matters most: a TNT about
// to reach the player, a health pickup when hurt (not in beam mode), a destroyable block whose
// fall would kill the enemies on it (once the guns break blocks: one shot beats many), a hostage's guard
// while the last enemy still stands, the enemies (the boss last), pressing again from the
// middle when the drag nears the screen's edge. A target that will not end in six seconds is
// left alone for as long. When the eye sees the target but the shots from the guns cannot
// reach it (the ground's edge, a block or a hostage in their way, as a player sees them
// strike or aim at it), it aims above and beside it, which lifts the player and turns it
// round until the way is clear; when the marker stops short of the target (the aim and the
// orbit at their limits), it turns round the level until the target comes within reach;
// when the target slides away as the player orbits towards it (it stands beyond the centre),
// it orbits the other way. With no kill for a while it walks round the level and looks again.
// With nothing in view it drags sideways, which turns the player round the level, the way
// the last target lay. Runs once per frame in the update phase; what it feeds reaches the game at
// the next frame's latch.
#pragma once

#include <array>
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
  /// Seconds the shots' way to a target stays blocked before the bot moves to clear it.
  static constexpr double kBlockedSeconds = 0.4;
  /// Seconds without a kill after which the bot walks round the level for kLapSeconds,
  /// looking at nothing, to see the targets left from elsewhere.
  static constexpr double kNoHeadwaySeconds = 15.0;
  static constexpr double kLapSeconds = 2.5;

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
    host::Vec3 point{0.0f};
    const host::Node* owner = nullptr;
  };
  /// Takes a target into the choice if it ranks before what is chosen and shows on the
  /// screen in plain view: of `owner`, or with nothing at all in the way.
  void Consider(Choice& choice, int rank, float distance, const host::Vec3& point, const host::Node* owner,
                host::ObjectId id, bool nothingBetween = false) const;
  /// Nothing solid but glass stands between the camera and the point of `owner`.
  bool InSight(const host::Node& owner, const host::Vec3& point) const;
  /// Nothing solid but glass stands between the camera and the point.
  bool Clear(const host::Vec3& point) const;
  /// A shot from either gun would reach the point of `owner` (nothing but glass in between).
  bool InFire(const host::Node& owner, const host::Vec3& point) const;
  /// Where the marker is steered: the target, or above and beside it while the shots' way
  /// to it has been blocked for a while.
  host::Vec2 SteerFor(const Choice& choice, const host::Vec2& markerAt);
  /// A living enemy stands on the block's stack high enough to die of its fall.
  bool Supports(const Destroyable& block) const;

  content::MainScene* scene_;
  const UIScreen* seen_ = nullptr;
  double seenAt_ = 0.0;
  host::Vec2 pointer_{270.0f, 480.0f};
  bool down_ = false;
  host::ObjectId target_;  // what is aimed at, kept while it stays in view
  double heldSince_ = 0.0;
  struct Skip {
    host::ObjectId id;
    double until = 0.0;
  };
  std::array<Skip, 4> skipped_{};  // given up on, each until its time
  double fireClearAt_ = 0.0;       // when the shots last had a way to the target
  float side_ = -1.0f;             // which way to turn while clearing the way
  bool climbing_ = false;
  float searchSide_ = 1.0f;   // which way searching turns: the way the last target lay
  float closestGap_ = 0.0f;   // the marker's closest approach to the target, pixels
  double closerAt_ = 0.0;     // when it last came closer
  float closestGapX_ = 0.0f;  // the same sideways
  int standing_ = -1;         // enemies and guards left at the last count
  double headwayAt_ = 0.0;    // when one last fell (or the level began)
  double lapUntil_ = 0.0;     // walking round the level until then
  bool orbitBack_ = false;    // orbiting away from the target, which stands beyond the centre
  // Kept to reuse their room from frame to frame.
  std::vector<Enemy*> enemies_;
  std::vector<Health*> pickups_;
  std::vector<Destroyable*> blocks_;
  std::vector<Killer*> guards_;
};

}  // namespace app
