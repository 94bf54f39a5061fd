#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "app/screen_point.h"
#include "content/buttons.h"
#include "game/enemies/enemy.h"
#include "game/hostages/killer.h"
#include "game/objects/destroyable.h"
#include "game/objects/glass.h"
#include "game/pickups/health.h"
#include "game/weapons/guns.h"
#include "game/flow/level.h"
#include "game/flow/scene_controller.h"
#include "game/player/body.h"
#include "game/player/controller.h"
#include "game/pool/pool.h"
#include "game/shared/layers.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_screen.h"
#include "game/weapons/tnt.h"
#include "host/core/time.h"
#include "host/fx/camera.h"
#include "host/input/input.h"
#include "host/physics/physics.h"

namespace app {
namespace {

const char* ForwardButton(EUIType screen) {
  switch (screen) {
    case EUIType::MainMenuScreen: return "StartButton";
    case EUIType::WinScreen: return "NextButton";
    case EUIType::LoseScreen: return "RetryButton";
    case EUIType::InGameScreen: return nullptr;
  }
  return nullptr;
}

constexpr float kGain = 0.25f;       // of the marker's distance from the target, per frame
constexpr float kMaxStep = 18.0f;    // pixels per frame
constexpr float kEdge = 60.0f;       // pixels from the edge at which the drag starts over
constexpr float kSearchStep = 6.0f;  // pixels per frame when nothing is in view
constexpr float kRiseStep = 2.0f;    // pixels per frame upwards while searching from a low eye
// Aim this far above an enemy's feet: below its gun, which would stop a shot unharmed.
constexpr float kChest = 0.6f;
// While the shots' way is blocked, the marker is steered this far above and beside the
// target (pixels): far enough to leave the aim's window, so the player climbs and orbits.
constexpr float kClimb = 140.0f;
constexpr float kDodge = 90.0f;
// The marker counts as closing on its target while its gap shrinks by this many pixels at
// least once every kStallSeconds.
constexpr float kGapProgress = 6.0f;
constexpr double kStallSeconds = 1.0;
// A target that slides this many pixels away from the marker while the bot pushes towards it
// stands beyond the level's centre: orbiting moves it the other way from the near things.
constexpr float kSideDrift = 12.0f;

}  // namespace

void Autoplay::Think() {
  UIManager* ui = scene_->ui();
  const UIScreen* shown = ui ? ui->shownScreen() : nullptr;
  if (shown && !shown->gameObject().activeInHierarchy()) shown = nullptr;
  if (shown && shown->ScreenType() == EUIType::InGameScreen) {
    seen_ = shown;
    Play();
    return;
  }
  if (down_) Feed(pointer_, false);
  if (shown != seen_) {
    seen_ = shown;
    seenAt_ = host::Time::time();
    return;
  }
  if (!shown || host::Time::time() - seenAt_ < kLookSeconds) return;
  PressOn(*shown);
}

void Autoplay::PressOn(const UIScreen& shown) {
  const char* name = ForwardButton(shown.ScreenType());
  if (!name) return;
  if (const content::Button* button = content::FindButton(name)) scene_->Press(*button);
  seen_ = nullptr;  // whatever comes next is looked at afresh, even the same screen again
}

bool Autoplay::OnScreen(const host::Vec3& world, host::Vec2& out) const { return ScreenPoint(*scene_, world, out); }

namespace {

int SeeMask() {
  using namespace game::layers;
  return host::Physics::AllLayersExcept(Bit(kPlayer) | Bit(kLaser) | Bit(kProjectile) | Bit(kTnt) | Bit(kPickup) |
                                        Bit(kBlast) | Bit(kHostage) | Bit(kHealth) | Bit(kAim) | Bit(kDebris));
}

// What the eye stops on: glass lets it through (a shot breaks the pane on its way).
std::optional<host::RaycastHit> Look(host::Vec3 from, const host::Vec3& to, float beyond, int see = SeeMask()) {
  for (int panes = 0; panes < 4; ++panes) {
    const float left = glm::distance(to, from) + beyond;
    if (left <= 0.0f) return std::nullopt;
    const auto hit = host::Physics::Raycast(from, to - from, left, see);
    if (!hit || !hit->collider->gameObject().GetComponent<Glass>()) return hit;
    from = hit->point + glm::normalize(to - from) * 0.01f;
  }
  return std::nullopt;
}

}  // namespace

bool Autoplay::InSight(const host::Node& owner, const host::Vec3& point) const {
  const host::Camera* camera = scene_->player().camera.Get();
  if (!camera) return false;
  const auto hit = Look(camera->node().position(), point, 1.0f);
  if (!hit) return true;
  const host::Node& seen = hit->collider->node();
  return &seen == &owner || seen.IsChildOf(owner);
}

bool Autoplay::Clear(const host::Vec3& point) const {
  const host::Camera* camera = scene_->player().camera.Get();
  return camera && !Look(camera->node().position(), point, -0.3f);
}

bool Autoplay::InFire(const host::Node& owner, const host::Vec3& point) const {
  const Guns* guns = scene_->guns().guns.Get();
  const host::Camera* camera = scene_->player().camera.Get();
  if (!guns || !camera) return true;
  const auto owns = [&owner](const host::RaycastHit& hit) {
    return &hit.collider->node() == &owner || hit.collider->node().IsChildOf(owner);
  };
  // The guns turn to what their aim ray meets first (a hostage or a pickup in front of the
  // target too): the shots fly there, past the target.
  using namespace game::layers;
  const int aimMask = host::Physics::AllLayersExcept(guns->IgnoreMe | Bit(kAim) | Bit(kDebris));
  const auto aimed = Look(camera->node().position(), point, 1.0f, aimMask);
  if (aimed && !owns(*aimed)) return false;
  for (const host::Ref<host::Node>& barrel : {guns->leftGun, guns->rightGun}) {
    const host::Node* from = barrel.Get();
    if (!from) continue;
    const auto hit = Look(from->position(), point, 1.0f);
    if (!hit || owns(*hit)) return true;
  }
  return false;
}

host::Vec2 Autoplay::SteerFor(const Choice& choice, const host::Vec2& markerAt) {
  const double now = host::Time::time();
  // Pushing the marker sideways past the aim's reach orbits the player, which brings the
  // things in front of the centre round towards the marker but carries those beyond it
  // away: when the target slides off, orbit the other way until it nears the middle.
  const float gapX = std::abs(choice.at.x - markerAt.x);
  const float middleX = host::Input::screenSize().x * 0.5f;
  if (orbitBack_ && std::abs(choice.at.x - middleX) < kEdge) {
    orbitBack_ = false;
    closestGapX_ = gapX;
  }
  if (!orbitBack_ && gapX > closestGapX_ + kSideDrift) orbitBack_ = true;
  closestGapX_ = std::min(closestGapX_, gapX);
  if (orbitBack_) {
    const float away = choice.at.x < markerAt.x ? 1.0f : -1.0f;
    return host::Vec2(markerAt.x + away * kDodge * 2.0f, choice.at.y);
  }
  // The marker stops short of the target, above or below it, when the aim and the orbit are
  // at their pitch and height limits (the target too low from this side): turning round the
  // level brings it within reach. Sideways the orbit has no limit, so only height counts.
  const float gap = std::abs(choice.at.y - markerAt.y);
  if (gap < closestGap_ - kGapProgress) {
    closestGap_ = gap;
    closerAt_ = now;
  }
  if (gap > kGapProgress * 4.0f && now - closerAt_ > kStallSeconds) {
    if (!climbing_) side_ = -side_;
    climbing_ = true;
    return host::Vec2(markerAt.x + side_ * kDodge * 2.0f, choice.at.y);
  }
  if (!choice.owner || InFire(*choice.owner, choice.point)) {
    fireClearAt_ = now;
    climbing_ = false;
    return choice.at;
  }
  if (now - fireClearAt_ < kBlockedSeconds) return choice.at;
  // Each new blocked spell turns the other way: a climb alone may stop at the level's
  // height limit, and one side may be walled.
  if (!climbing_) side_ = -side_;
  climbing_ = true;
  return choice.at + host::Vec2(side_ * kDodge, kClimb);
}

void Autoplay::Consider(Choice& choice, int rank, float distance, const host::Vec3& point, const host::Node* owner,
                        host::ObjectId id, bool nothingBetween) const {
  for (const Skip& skip : skipped_)
    if (skip.id == id && host::Time::time() < skip.until) return;
  // What the bot already aims at keeps its attention within its rank while it stays in view.
  const bool held = id == target_;
  const bool better = !choice.found || rank < choice.rank ||
                      (rank == choice.rank && !choice.held && (held || distance < choice.distance));
  if (!better) return;
  host::Vec2 at(0.0f);
  if (!OnScreen(point, at)) return;
  if (nothingBetween ? !Clear(point) : (owner && !InSight(*owner, point))) return;
  choice = {true, rank, distance, at, id, held, point, owner};
}

bool Autoplay::Supports(const Destroyable& block) const {
  const host::Vec3 b = block.node().position();
  for (const Enemy* enemy : enemies_) {
    if (enemy->isDead()) continue;
    const host::Vec3 e = enemy->node().position();
    // Standing on its stack high enough that the fall kills.
    if (glm::length(host::Vec2(e.x - b.x, e.z - b.z)) < 0.8f && e.y - b.y > Enemy::kDeadlyFall) return true;
  }
  return false;
}

void Autoplay::Play() {
  const host::Vec2 screen = host::Input::screenSize();
  const host::Vec2 middle = screen * 0.5f;
  if (!down_) {
    // Back to the middle with the finger up first, so the press itself turns nothing.
    Feed(middle, pointer_ == middle);
    return;
  }

  // What to shoot, most pressing first: a TNT about to reach the player; a health pickup
  // when hurt; a knock-out block under enemies; a guard while it can still pay (before the
  // last enemy); the enemies, the boss last; any guard left.
  const Controller* controller = scene_->player().controller.Get();
  const Body* body = scene_->player().body.Get();
  const host::Node* marker = controller ? controller->target.Get() : nullptr;
  host::Vec2 markerAt(0.0f);
  if (!marker || !body || !OnScreen(marker->position(), markerAt)) return;
  const host::Vec3 me = body->node().position();
  Choice choice;
  if (const Pool* pool = scene_->pool()) {
    for (const auto& entry : pool->activeBullets.entries()) {
      if (!host::ObjectRegistry::IsAlive(entry.id) || !entry.key->gameObject().GetComponent<Tnt>()) continue;
      const host::Vec3 at = entry.key->node().position();
      const float d = glm::distance(at, me);
      if (d < kTntAlarm) Consider(choice, 0, d, at, nullptr, entry.id);
    }
  }
  const Level* level = nullptr;
  if (const SceneController* sc = scene_->sceneController()) level = sc->currentLevel();
  if (level) {
    enemies_.clear();
    level->gameObject().GetComponentsInChildren(enemies_);
    int alive = 0;
    for (const Enemy* enemy : enemies_) alive += enemy->isDead() ? 0 : 1;

    const Guns* guns = scene_->guns().guns.Get();
    // A heart the beam is held on was seen to hang on for minutes untaken: in beam mode the
    // bot leaves hearts alone and fights on.
    if (body->hp() < body->health - 0.5f && !(guns && guns->beamMode())) {
      pickups_.clear();
      level->gameObject().GetComponentsInChildren(pickups_);
      for (const Health* pickup : pickups_)
        if (!pickup->isFlying())
          Consider(choice, 1, glm::distance(pickup->node().position(), me), pickup->node().position(), nullptr,
                   pickup->Id(), true);
    }

    const bool blocksBreak = guns && (guns->beamMode() || guns->gunsLevel() >= guns->levelToDestroyBlocks);
    if (blocksBreak) {
      blocks_.clear();
      level->gameObject().GetComponentsInChildren(blocks_);
      for (const Destroyable* block : blocks_) {
        if (block->_isDropped || !Supports(*block)) continue;
        Consider(choice, 2, glm::distance(block->node().position(), me), block->node().position(), &block->node(),
                 block->Id());
      }
    }

    guards_.clear();
    level->gameObject().GetComponentsInChildren(guards_);
    for (const Killer* guard : guards_) {
      if (guard->isKilled) continue;
      const host::Vec3 chest = guard->node().position() + host::Vec3(0.0f, kChest, 0.0f);
      Consider(choice, alive <= 1 ? 3 : 6, glm::distance(chest, me), chest, &guard->node(), guard->Id());
    }

    for (const Enemy* enemy : enemies_) {
      if (enemy->isDead()) continue;
      const host::Vec3 chest = enemy->node().position() + host::Vec3(0.0f, kChest, 0.0f);
      Consider(choice, enemy->isBoss ? 5 : 4, glm::distance(chest, me), chest, &enemy->node(), enemy->Id());
    }

    // Two targets on either edge can hold the bot turning back and forth for minutes; a
    // player making no headway walks round the level and looks again from elsewhere.
    int standing = alive;
    for (const Killer* guard : guards_) standing += guard->isKilled ? 0 : 1;
    const double now = host::Time::time();
    if (standing != standing_) {
      standing_ = standing;
      headwayAt_ = now;
    }
    if (now - headwayAt_ > kNoHeadwaySeconds) {
      lapUntil_ = now + kLapSeconds;
      headwayAt_ = now;
    }
    if (now < lapUntil_ && choice.rank >= 3) choice = Choice{};
  }
  // A target held too long without an end is left alone for a while (a shot that keeps
  // missing it, a pickup out of the shots' way).
  const host::ObjectId chosen = choice.found ? choice.id : host::ObjectId{};
  if (chosen != target_) {
    heldSince_ = fireClearAt_ = closerAt_ = host::Time::time();
    closestGap_ = closestGapX_ = std::numeric_limits<float>::max();
    orbitBack_ = false;
  }
  if (choice.found && host::Time::time() - heldSince_ > kGiveUpSeconds) {
    // Several at once: two targets given up on in turn must not bring each other back.
    Skip* oldest = &skipped_.front();
    for (Skip& skip : skipped_)
      if (skip.until < oldest->until) oldest = &skip;
    *oldest = {chosen, host::Time::time() + kGiveUpSeconds};
  }
  target_ = chosen;
  const bool found = choice.found;
  const host::Vec2 aimAt = found ? SteerFor(choice, markerAt) : choice.at;

  // Searching, the bot also lifts its eye when it has sunk below the level's centre: from down
  // there the ground hides what stands on it.
  const host::Camera* eye = scene_->player().camera.Get();
  const host::Node* centre = level ? level->levelCenter.Get() : nullptr;
  const bool low = eye && centre && eye->node().position().y < centre->position().y;
  // Searching turns the way the last target lay: one that slips behind a tower as the player
  // turns towards it comes back into view further round, not by turning back.
  if (found && std::abs(aimAt.x - markerAt.x) > kEdge * 0.5f) searchSide_ = aimAt.x < markerAt.x ? -1.0f : 1.0f;
  host::Vec2 step = found ? (aimAt - markerAt) * kGain : host::Vec2(kSearchStep * searchSide_, low ? kRiseStep : 0.0f);
  const float length = glm::length(step);
  if (length > kMaxStep) step *= kMaxStep / length;
  const host::Vec2 next = pointer_ + step;
  if (next.x < kEdge || next.y < kEdge || next.x > screen.x - kEdge || next.y > screen.y - kEdge) {
    Feed(pointer_, false);  // lift the finger; the next frame presses again from the middle
    return;
  }
  Feed(next, true);
}

void Autoplay::Feed(const host::Vec2& position, bool down) {
  pointer_ = position;
  down_ = down;
  host::Input::FeedPointer(position, down);
}

}  // namespace app
