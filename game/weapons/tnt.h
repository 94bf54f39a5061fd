// Tnt: a thrown explosive box, a Projectile that tumbles as it flies and, instead of hitting,
// blows up: on touching the player's body, on being shot, or on leaving the level's circle
// (horizontal distance from the centre at least `radius`). A blast enables the explosion
// volume for 0.1 s, then the box ends as a projectile does. Its flags are cleared whenever the
// pool takes it back, so a box handed out again never carries a live blast volume.
#pragma once

#include "game/weapons/projectile.h"
#include "host/core/ref.h"
#include "host/core/routine.h"
#include "host/physics/collider.h"

class Tnt final : public Projectile {
 public:
  HOST_COMPONENT(Tnt)

  bool rotating = true;
  /// The explosion volume; disabled except during a blast.
  host::Ref<host::Collider> explodeRadius;
  /// Centre of the level circle at height 0, and its radius plus 1.5 (given at each throw).
  host::Vec3 levelCenter{0.0f};
  float radius = 14.0f;
  host::Vec3 thisPosition{0.0f};
  /// Seconds the blast lasts before the box ends.
  float wait1ms = 0.1f;
  bool exploded = false;

  void OnSystemUpdate(float deltaTime) override;
  void OnTriggerEnter(host::Collider& other) override;
  void OnDisable() override;
  /// The trail off, and the blast cleared: a box taken back in the middle of its blast must
  /// not fly out again with a live volume.
  void OnTakenBack() override;

  void Explode();
  void SetLevelCenter(const host::Vec3& levelCenterVec, float lvlRadius);
  /// The pool's take-back: no blast under way, the volume off.
  void ClearBlast();

 private:
  void StartDestroy();
  host::Routine DestroyTnt();
  bool _destroyWaiting = false;
};
