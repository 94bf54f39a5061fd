// Body: the player's character. It holds the health, takes damage and healing (through its
// own changeHealth), runs the death sequence (explosion, haptic pulse, fall, level end, lose
// screen), restores the character at each level load and at a revive, and, each frame while
// a level is played, places the character behind a node of the orbiting rig with a small
// joystick-driven tilt. The frame step runs through the update dispatch. The one instance
// sits on the character in the main scene; it subscribes when created and never
// unsubscribes. The scene owns everything it names.
//
// Once a level has been won, damage still lowers and publishes the health but no longer
// kills, until the next level load: a shot still in flight at the win must not turn the win
// into a loss (showing the lose screen under the win screen, and a retry that would play the
// level the win already moved on to).
#pragma once

#include "game/flow/signal.h"
#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/ref.h"
#include "host/fx/particle_system.h"
#include "host/input/joystick.h"
#include "host/math/types.h"
#include "host/physics/rigidbody.h"
#include "update_system/updatable.h"

class Body : public host::Component, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(Body)

  /// Damage to the player (a negative value heals); applies LoseHealth.
  Signal<float> changeHealth;
  /// A health value of the player (published before and after each change).
  static constinit inline Signal<float> sendPlayerHP{"Body::sendPlayerHP"};
  /// Brings a dead player back; nothing in the game publishes it.
  static constinit inline Signal<> revivePlayer{"Body::revivePlayer"};
  /// The player died; published once per death.
  Signal<> playerDeath;

  // Scene values, in declaration order.
  /// Source of the tilt direction.
  host::Ref<host::Joystick> joystick;

 private:
  float _rotationY = 0.0f;
  float _rotationX = 0.0f;

 public:
  /// The character's body: kinematic without gravity while alive.
  host::Ref<host::Rigidbody> playerRigidbody;
  /// The character stands _distanceFromTarget behind this node, along its own forward axis.
  host::Ref<host::Node> _target;
  /// Degrees of tilt per frame per unit of joystick deflection.
  float movementSpeed = 0.4f;
  float _distanceFromTarget = 3.0f;

 private:
  host::Vec3 _currentRotation{0.0f};
  host::Vec3 _smoothVelocity{0.0f};

 public:
  host::Ref<host::ParticleSystem> deathExplosion;
  /// Smooth time (seconds) of the tilt.
  float _smoothTime = 0.2f;
  /// Clamps of the tilt yaw and pitch (min, max), degrees.
  host::Vec2 _rotationYMinMax{-10.0f, 10.0f};
  host::Vec2 _rotationXMinMax{-10.0f, 10.0f};
  /// Full health, restored at each level load and revive.
  float health = 10.0f;

 private:
  host::Ref<host::Node> _levelCenter;
  float _hp = 1000.0f;
  bool _isDead = false;
  bool _levelWon = false;

 public:
  void LoseHealth(float damage);
  void StartThisUpdate();
  void StopThisUpdate();
  void OnSystemUpdate(float deltaTime) override;
  /// The level's height limits (unused) and centre, at each level load.
  void SetLevelInfo(host::Vec2 lvlHeight, host::Node* lvlCenter);
  void KillPlayer();
  void RevivePlayer();
  void ResetBodyInfo();

  /// Read-outs for tests and tools.
  float hp() const { return _hp; }
  bool isDead() const { return _isDead; }
  host::Vec2 tilt() const { return {_rotationX, _rotationY}; }
  host::Node* levelCenter() const { return _levelCenter.Get(); }

  void Awake() override;

 private:
  void OnLevelFinished(bool won);
  void PlaceBehindTarget();
};
