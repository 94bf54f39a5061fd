#include "app/autoplay.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "content/buttons.h"
#include "game/enemies/enemy.h"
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

constexpr float kGain = 0.25f;        // of the marker's distance from the target, per frame
constexpr float kMaxStep = 18.0f;     // pixels per frame
constexpr float kEdge = 60.0f;        // pixels from the edge at which the drag starts over
constexpr float kSearchStep = 6.0f;   // pixels per frame when nothing is in view
constexpr float kChest = 1.0f;        // aim this far above an enemy's feet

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

bool Autoplay::OnScreen(const host::Vec3& world, host::Vec2& out) const {
  const host::Camera* camera = scene_->player().camera.Get();
  if (!camera) return false;
  const host::Node& eye = camera->node();
  const host::Vec3 local = glm::inverse(eye.rotation()) * (world - eye.position());
  if (local.z <= camera->nearClip) return false;
  const host::Vec2 screen = host::Input::screenSize();
  const float tanHalf = glm::tan(glm::radians(camera->fieldOfView) * 0.5f);
  const float aspect = screen.x / screen.y;
  const float nx = local.x / (local.z * tanHalf * aspect);
  const float ny = local.y / (local.z * tanHalf);
  if (nx < -1.0f || nx > 1.0f || ny < -1.0f || ny > 1.0f) return false;
  out = host::Vec2((nx + 1.0f) * 0.5f * screen.x, (ny + 1.0f) * 0.5f * screen.y);
  return true;
}

bool Autoplay::InSight(const Enemy& enemy, const host::Vec3& point) const {
  const host::Camera* camera = scene_->player().camera.Get();
  if (!camera) return false;
  using namespace game::layers;
  const host::Vec3 from = camera->node().position();
  const int see = host::Physics::AllLayersExcept(Bit(kPlayer) | Bit(kLaser) | Bit(kProjectile) | Bit(kTnt) |
                                                 Bit(kPickup) | Bit(kBlast));
  const auto hit = host::Physics::Raycast(from, point - from, glm::distance(point, from) + 1.0f, see);
  if (!hit) return true;
  const host::Node& seen = hit->collider->node();
  return &seen == &enemy.node() || seen.IsChildOf(enemy.node());
}

void Autoplay::Play() {
  const host::Vec2 screen = host::Input::screenSize();
  const host::Vec2 middle = screen * 0.5f;
  if (!down_) {
    // Back to the middle with the finger up first, so the press itself turns nothing.
    Feed(middle, pointer_ == middle);
    return;
  }

  // What to shoot: a TNT about to reach the player first, else the nearest enemy in view.
  const Controller* controller = scene_->player().controller.Get();
  const Body* body = scene_->player().body.Get();
  const host::Node* marker = controller ? controller->target.Get() : nullptr;
  host::Vec2 markerAt(0.0f);
  if (!marker || !body || !OnScreen(marker->position(), markerAt)) return;
  const host::Vec3 me = body->node().position();
  bool found = false;
  host::Vec2 aimAt(0.0f);
  float best = 0.0f;
  if (const Pool* pool = scene_->pool()) {
    for (const auto& entry : pool->activeBullets.entries()) {
      if (!host::ObjectRegistry::IsAlive(entry.id) || !entry.key->gameObject().GetComponent<Tnt>()) continue;
      const float d = glm::distance(entry.key->node().position(), me);
      host::Vec2 at(0.0f);
      if (d < kTntAlarm && (!found || d < best) && OnScreen(entry.key->node().position(), at)) {
        found = true;
        best = d;
        aimAt = at;
      }
    }
  }
  if (!found) {
    host::ObjectId next;
    enemies_.clear();
    if (const SceneController* sc = scene_->sceneController())
      if (const Level* level = sc->currentLevel()) level->gameObject().GetComponentsInChildren(enemies_);
    for (const Enemy* enemy : enemies_) {
      const host::Vec3 chest = enemy->node().position() + host::Vec3(0.0f, kChest, 0.0f);
      const float d = glm::distance(chest, me);
      host::Vec2 at(0.0f);
      // The enemy already aimed at keeps the bot's attention while it stays in view.
      const bool held = enemy->Id() == target_;
      if ((!found || d < best || held) && OnScreen(chest, at) && InSight(*enemy, chest)) {
        found = true;
        best = held ? -1.0f : d;
        aimAt = at;
        next = enemy->Id();
      }
    }
    target_ = next;
  }

  host::Vec2 step = found ? (aimAt - markerAt) * kGain : host::Vec2(kSearchStep, 0.0f);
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
