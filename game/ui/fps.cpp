#include "game/ui/fps.h"

#include <cmath>
#include <cstdio>

#include "host/core/game_object.h"
#include "host/core/time.h"

void FPS::Awake() {
  if (host::Text* text = _text.Get()) text->gameObject().SetActive(false);
}

void FPS::Start() { host::Time::SetTargetFrameRate(kTargetFrameRate); }

void FPS::Update() {
  _timer += host::Time::deltaTime();
  const float real = host::Time::unscaledDeltaTime();
  if (real > 0.0f) {
    _current = std::trunc(1.0f / real);
    _cash += _current;
    _count += 1;
  }
  if (_timer < kWindowSeconds) return;
  _timer = 0.0f;
  if (_count > 0) {
    // nearbyint rounds in the current mode, to nearest with halves to even.
    const float average = std::nearbyint(_cash / static_cast<float>(_count));
    if (host::Text* text = _text.Get()) {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%.0f", static_cast<double>(average));
      text->text = digits;  // short enough for the string's own buffer: no allocation
    }
  }
  _cash = 0.0f;
  _count = 0;
}
