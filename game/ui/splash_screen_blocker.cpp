/*
 * Updates run between OnEnable and OnDisable, so hiding the object also ends the input clearing.
 */
#include "game/ui/splash_screen_blocker.h"

#include "host/core/game_object.h"
#include "host/input/input.h"
#include "host/platform/splash_screen.h"
#include "update_system/update_system_ext.h"

void SplashScreenBlocker::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }
void SplashScreenBlocker::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

void SplashScreenBlocker::OnSystemUpdate(float deltaTime) {
  host::Input::ResetInputAxes();
  if (_delayBeforeHiding) {
    _delayTimer -= deltaTime;
    if (_delayTimer <= 0.0f) gameObject().SetActive(false);
  } else if (host::SplashScreen::isFinished()) {
    // This update only arms the timer; the countdown starts with the next one, so even a zero
    // delay takes another update.
    _delayBeforeHiding = true;
    _delayTimer = _delayBeforeDisable;
  }
}
