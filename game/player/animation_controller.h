// AnimationController: keeps the character's animator in step with the game: whether the
// guns are shooting, a shooting rate that rises with each armor part gained (never reset),
// the limb IK switched on 0.3 s after shooting starts and off at once when it stops, and the
// animator off from death until the next level load or revive. Lives on the player's
// character for the whole run; what it names is named by Ref.
#pragma once

#include <vector>

#include "host/anim/animator.h"
#include "host/anim/limb_ik.h"
#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/core/routine.h"

class Armor;
class Body;
class Guns;

class AnimationController : public host::Component {
 public:
  HOST_COMPONENT(AnimationController)

  // Scene values and state, in declaration order.
  host::Ref<Armor> armor;
  host::Ref<Guns> playerGuns;
  std::vector<host::Ref<host::LimbIK>> limbs;
  host::Ref<Body> playerBody;
  host::Ref<host::Animator> playerAnimator;

 private:
  float _shootRate = 0.0f;
  float _increment = 0.2f;

 public:
  static inline const int IsShooting = host::Animator::StringToHash("isShooting");
  static inline const int ShootRate = host::Animator::StringToHash("shootRate");
  /// Seconds from the start of shooting to the limbs coming on.
  static constexpr float kLimbDelay = 0.3f;

  float shootRate() const { return _shootRate; }

  void Awake() override;

 private:
  host::RoutineHandle limbRoutine;

  void ChangeShooting(bool isShooting);
  void EnableAnimator();
  void DisableAnimator();
  void IncreaseShootingRange();
  host::Routine IEEnableLimbs(bool boolean);
};
