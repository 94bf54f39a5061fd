// Hostage: stands beside its guard (Killer) until the guard dies. Freed, it is counted and
// paid at once, plays its release animation, and from the animation's StartRunning event runs
// to its jump point, jumps under a parachute and glides forward and down for 10 s, then goes.
// A falling block that touches it kills it at any point. The guard, the jump point, the body
// and both animators are named by Ref; the level owns them.
#pragma once

#include "host/anim/animator.h"
#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/ref.h"
#include "host/physics/rigidbody.h"
#include "update_system/updatable.h"

class Killer;

class Hostage : public host::Component, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(Hostage)

  float speed = 3.0f;
  host::Ref<host::Node> jumpTransform;
  int rewardForHostage = 10;
  host::Ref<Killer> _killer;
  host::Ref<host::Animator> hostageAnim;
  host::Ref<host::Animator> parachuteAnim;
  host::Ref<host::Rigidbody> _rigidbody;
  bool released = false;
  bool jumped = false;
  float timer = 10.0f;

  static inline const int Released = host::Animator::StringToHash("released");
  static inline const int Jump = host::Animator::StringToHash("jump");
  static inline const int Parachute = host::Animator::StringToHash("openParachute");

  /// Within this distance of the jump point the hostage jumps.
  static constexpr float kJumpReach = 0.05f;

  void KillHostage();
  /// The release animation's event: from now on the freed hostage moves.
  void StartRunning();
  void OnSystemUpdate(float deltaTime) override;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter(host::Collider& other) override;

 private:
  void ReleaseHostage();
};
