// SplashScreenBlocker: sits on the overlay that is up when the game starts. While it is up it
// clears the host's input every frame; once the host's splash screen has finished it waits
// _delayBeforeDisable seconds more and hides its own object for good. It always stays at
// least one frame past the splash, whatever the delay. Runs through the update dispatch
// while enabled.
#pragma once

#include "host/core/component.h"
#include "update_system/updatable.h"

class SplashScreenBlocker : public host::Component, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(SplashScreenBlocker)

  SplashScreenBlocker() = default;
  explicit SplashScreenBlocker(float delayBeforeDisable) : _delayBeforeDisable(delayBeforeDisable) {}

 private:
  float _delayBeforeDisable = 0.1f;
  float _delayTimer = 0.0f;
  bool _delayBeforeHiding = false;

 public:
  bool hiding() const { return _delayBeforeHiding; }

  void OnSystemUpdate(float deltaTime) override;
  void OnEnable() override;
  void OnDisable() override;
};
