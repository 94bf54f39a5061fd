// Controller: turns the player's touch into motion. It moves the whole player rig on a sphere
// around the current level's centre (the orbit), raises and lowers that centre within the
// level's height band, and turns the aim pivot within a small cone: the pointer turns the aim
// first, and once the aim leaves a small central window the rig orbits the way the on-screen
// joystick points. At each level load it resets the rig and tells everyone which node is the
// player's body. It runs as a host frame callback, not through the update dispatch.
//
// Orbit and tilt steps are fixed amounts per frame (a faster frame rate turns faster); the
// height change and the decay of the movement after release are scaled by the frame time.
// The one instance lives in the main scene for the whole run; it subscribes when created and
// never unsubscribes. The scene owns every node it names.
#pragma once

#include "game/flow/signal.h"
#include "game/player/body.h"
#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/ref.h"
#include "host/input/joystick.h"
#include "host/math/types.h"

class Controller : public host::Component {
 public:
  HOST_COMPONENT(Controller)

  /// The player body's node, sent at every level load once the player is placed.
  static constinit inline Signal<host::Node*> sendPlayerTransform{"Controller::sendPlayerTransform"};

  // Scene values and state, in declaration order (angles in degrees).
  /// Source of the movement direction.
  host::Ref<host::Joystick> joystick;
  /// Scale of every movement step.
  float movementSpeed = 0.65f;
  /// Smooth time (seconds) of the orbit rotation.
  float _smoothTime = 0.2f;
  /// Factor of the decay of the movement after release.
  float slowDownSpeed = 0.4f;
  /// Divisor of the per-frame pitch step.
  float _smoothTimeY = 2.0f;
  /// Aim pivot; its local Euler angles are the aim.
  host::Ref<host::Node> aim;
  /// Turned to face the camera every frame; moved and scaled once when created.
  host::Ref<host::Node> target;
  /// Degrees of aim per unit of pointer axis.
  float aimSpeed = 0.75f;
  /// The aim's yaw and pitch windows (min, max) inside which the rig does not move.
  host::Vec2 aimRotationYToMove{-5.0f, 5.0f};
  host::Vec2 aimRotationXToMove{-5.0f, 5.0f};
  /// Clamps (min, max) of the aim's yaw and pitch.
  host::Vec2 aimRotationYMinMax{-10.0f, 10.0f};
  host::Vec2 aimRotationXMinMax{-10.0f, 10.0f};
  /// The pointer axes while held; 0 once released.
  float mousePositionX = 0.0f;
  float mousePositionY = 0.0f;
  host::Ref<Body> playerBody;
  /// The orbiting node that carries the rig.
  host::Ref<host::Node> centerOfPlayerMovement;
  /// The camera's node, which `target` faces.
  host::Ref<host::Node> camera;

 private:
  host::Ref<host::Node> _levelCenter;
  host::Vec2 _rotationXMinMax{-40.0f, 40.0f};
  host::Vec2 _positionYMinMax{-5.0f, 5.0f};
  host::Vec2 _joystickVector{0.0f};
  host::Vec3 _currentRotation{0.0f};
  host::Vec3 _smoothVelocity{0.0f};

 public:
  /// x sideways, y up-down, z unused.
  host::Vec3 moveVector{0.0f};

 private:
  float _distanceFromTarget = 3.0f;
  float _rotationY = 0.0f;
  float _rotationX = 0.0f;
  float _aimRotationY = 0.0f;
  float _aimRotationX = 0.0f;
  bool _input = false;
  bool _canMove = false;

 public:
  /// Handler of SceneController::loaded: the level's centre, orbit radius, pitch and height limits.
  void ResetCharacter(host::Node* center, float distanceFromCenter, host::Vec2 rotationLimit, host::Vec2 heightLimit);
  void EnableMovement();
  void BlockMovement();

  /// Read-outs for tests and tools.
  host::Vec2 aimAngles() const { return {_aimRotationX, _aimRotationY}; }
  host::Vec2 orbitTarget() const { return {_rotationX, _rotationY}; }
  bool canMove() const { return _canMove; }
  bool input() const { return _input; }
  float orbitRadius() const { return _distanceFromTarget; }
  host::Node* levelCenter() const { return _levelCenter.Get(); }

  void Awake() override;
  void Update() override;

 private:
  bool AimOutsideWindow() const;
  void KeepYawPrecise();
};
