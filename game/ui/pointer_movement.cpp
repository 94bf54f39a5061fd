/*
 * Moves the tutorial graphic from point to point and, once a press has started the countdown,
 * hides the object when time runs out.
 */
#include "game/ui/pointer_movement.h"

#include "host/core/game_object.h"
#include "host/core/time.h"
#include "host/input/input.h"
#include "host/math/motion.h"

void PointerMovement::OnEnable() {
  timer = kHideSeconds;
  _disableTutor = false;
}

void PointerMovement::Update() {
  const float dt = host::Time::deltaTime();
  if (host::Input::GetMouseButtonDown(0)) {
    playerFirstInput.Publish();
    // Later presses do not restart the countdown.
    _disableTutor = true;
  }
  // Tested before the countdown below, so hiding comes on the update after the timer reaches zero.
  if (timer <= 0.0f) {
    playerFirstInput.Publish();
    timer = kHideSeconds;
    _disableTutor = false;
    gameObject().SetActive(false);
    return;
  }
  if (_disableTutor) timer -= dt;

  host::Node* graphic = pointer.Get();
  if (!graphic || points.empty()) return;
  if (_count < 0 || _count >= static_cast<int>(points.size())) _count = 0;
  host::Node* target = points[static_cast<std::size_t>(_count)].Get();
  if (!target) return;
  graphic->SetPosition(host::MoveTowards(graphic->position(), target->position(), pointerSpeed * dt));
  // With three points the index runs 0, 1, 2 and back to 0.
  if (glm::distance(graphic->position(), target->position()) < kReachDistance)
    _count = _count < static_cast<int>(points.size()) - 1 ? _count + 1 : 0;
}
