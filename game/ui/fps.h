// FPS: the frame-rate counter. It averages the per-frame rate (1 / real frame time, cut to a
// whole number) over windows of at least 0.3 s of frame time and writes the mean, rounded
// half to even, into its text, which it hides when created (nothing shows it unless asked).
// It sets the target frame rate to 60 before its first frame. Driven by the host's own
// per-frame callback. A frame of no real time has no rate and is left out of the mean.
#pragma once

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/ui/text.h"

class FPS : public host::Component {
 public:
  HOST_COMPONENT(FPS)

  FPS() = default;
  /// For a scene built in code: the text, set before creation hides it.
  explicit FPS(host::Ref<host::Text> text) : _text(text) {}

  // Scene value.
  host::Ref<host::Text> _text;

 private:
  float _timer = 0.0f;
  float _current = 0.0f;
  float _cash = 0.0f;
  int _count = 0;

 public:
  static constexpr float kWindowSeconds = 0.3f;
  static constexpr int kTargetFrameRate = 60;

  float current() const { return _current; }
  int count() const { return _count; }

  void Awake() override;
  void Start() override;
  void Update() override;
};
