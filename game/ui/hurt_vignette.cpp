/*
 * Health values start a countdown, and each frame's remaining share of it sets the bands' opacity.
 */
#include "game/ui/hurt_vignette.h"

#include <cmath>

#include "game/player/body.h"
#include "host/core/time.h"

void HurtVignette::Awake() { Body::sendPlayerHP.Subscribe<&HurtVignette::OnHealth>(this); }

void HurtVignette::Start() {
  // A hit that came before Start keeps its glow.
  if (_left <= 0.0f) Paint(0.0f);
}

void HurtVignette::OnHealth(float hp) {
  // The first value only sets the baseline.
  const bool hit = _seen && hp < _last;
  _seen = true;
  _last = hp;
  if (!hit) return;
  _left = kSeconds;
  Paint(1.0f);
}

void HurtVignette::Update() {
  if (_left <= 0.0f) return;
  _left -= host::Time::deltaTime();
  Paint(_left > 0.0f ? _left / kSeconds : 0.0f);
}

void HurtVignette::Paint(float strength) {
  for (const Band& b : bands)
    if (host::Image* image = b.image.Get()) {
      // Stacked layers multiply what they let through: two layers of alpha 0.2 at full strength
      // give 1 - 0.8 * 0.8 = 0.36.
      image->color.w = 1.0f - std::pow(1.0f - b.alpha * strength, static_cast<float>(b.layers));
      image->SetEnabled(strength > 0.0f);
    }
}
