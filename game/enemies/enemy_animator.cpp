/*
 * Relays the gun's signal to the animator and the animation's event to the gun.
 */
#include "game/enemies/enemy_animator.h"

#include "game/weapons/gun.h"

void EnemyAnimator::Awake() {
  if (Gun* gun = enemyGun.Get()) gun->isShooting.Subscribe<&EnemyAnimator::ChangeShooting>(this);
}

void EnemyAnimator::ChangeShooting(bool isShooting) {
  if (host::Animator* animator = enemyAnimator.Get()) animator->SetBool(IsShooting, isShooting);
}

void EnemyAnimator::ShootFromAnim() {
  Gun* gun = enemyGun.Get();
  // For other guns the event does nothing, so the pose fires no shot.
  if (gun && gun->isAnimationShooting) gun->Shoot();
}
