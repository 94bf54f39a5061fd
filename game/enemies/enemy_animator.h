// EnemyAnimator: bridges an enemy's gun and its animator. The shooting pose follows the gun's
// sight of the player; for a gun that fires with the animation, the firing frame's event
// makes the gun shoot. Both are named by Ref; the animator may be absent.
#pragma once

#include "host/anim/animator.h"
#include "host/core/component.h"
#include "host/core/ref.h"

class Gun;

class EnemyAnimator : public host::Component {
 public:
  HOST_COMPONENT(EnemyAnimator)

  host::Ref<Gun> enemyGun;
  host::Ref<host::Animator> enemyAnimator;

  static inline const int IsShooting = host::Animator::StringToHash("isShooting");

  void ChangeShooting(bool isShooting);
  /// The shooting animation's firing-frame event.
  void ShootFromAnim();

  void Awake() override;
};
