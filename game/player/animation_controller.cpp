/*
 * Translates signals from the body, guns, armor and level into animator parameters and switches.
 * Awake makes all the subscriptions; the handlers then work independently, except that each
 * shooting change replaces the limb routine left by the one before.
 */
#include "game/player/animation_controller.h"

#include "game/flow/level.h"
#include "game/player/armor.h"
#include "game/player/body.h"
#include "game/weapons/guns.h"

void AnimationController::Awake() {
  if (Body* body = playerBody.Get()) body->playerDeath.Subscribe<&AnimationController::DisableAnimator>(this);
  if (Guns* guns = playerGuns.Get()) guns->shootingChange.Subscribe<&AnimationController::ChangeShooting>(this);
  if (Armor* a = armor.Get()) a->upgraded.Subscribe<&AnimationController::IncreaseShootingRange>(this);
  Level::loadedLevel.Subscribe<&AnimationController::EnableAnimator>(this);
  Body::revivePlayer.Subscribe<&AnimationController::EnableAnimator>(this);
}

void AnimationController::ChangeShooting(bool isShooting) {
  if (host::Animator* animator = playerAnimator.Get()) animator->SetBool(IsShooting, isShooting);
  // Without this, shooting that stops after 0.1 s would still have its limbs switched on at 0.3 s
  // by the older routine.
  if (!limbRoutine.IsNull()) StopRoutine(limbRoutine);
  limbRoutine = StartRoutine(IEEnableLimbs(isShooting));
}

host::Routine AnimationController::IEEnableLimbs(bool boolean) {
  // Only switching on waits; switching off passes straight to the loop.
  if (boolean) co_await host::WaitSeconds(kLimbDelay);
  for (const host::Ref<host::LimbIK>& limb : limbs)
    if (host::LimbIK* ik = limb.Get()) ik->SetEnabled(boolean);
}

void AnimationController::IncreaseShootingRange() {
  // The total is kept here, not read back from the animator: three parts give 0.2, 0.4, then 0.6.
  _shootRate += _increment;
  if (host::Animator* animator = playerAnimator.Get()) animator->SetFloat(ShootRate, _shootRate);
}

void AnimationController::EnableAnimator() {
  if (host::Animator* animator = playerAnimator.Get()) animator->SetEnabled(true);
}

void AnimationController::DisableAnimator() {
  if (host::Animator* animator = playerAnimator.Get()) animator->SetEnabled(false);
}
