#include "game/player/controller.h"

#include <cmath>

#include "game/flow/level.h"
#include "game/flow/saver.h"
#include "game/flow/scene_controller.h"
#include "game/shared/wrapping.h"
#include "host/core/time.h"
#include "host/input/input.h"
#include "host/math/motion.h"

void Controller::Awake() {
  SceneController::loaded.Subscribe<&Controller::ResetCharacter>(this);
  Level::endThisLevel.Subscribe<&Controller::BlockMovement>(this);
  Level::startThisLevel.Subscribe<&Controller::EnableMovement>(this);
  if (host::Node* t = target.Get()) {
    t->SetPosition(t->position() + host::Vec3(0.0f, 0.0f, 2.0f));
    t->SetLocalScale(host::Vec3(0.4f));
  }
}

// Strict: an aim exactly on a bound is still inside.
bool Controller::AimOutsideWindow() const {
  return _aimRotationX < aimRotationXToMove.x || _aimRotationX > aimRotationXToMove.y ||
         _aimRotationY < aimRotationYToMove.x || _aimRotationY > aimRotationYToMove.y;
}

void Controller::Update() {
  _joystickVector = joystick ? joystick->Direction() : host::Vec2(0.0f);
  if (host::Input::GetMouseButtonDown(0)) _input = true;
  if (host::Input::GetMouseButton(0)) {
    mousePositionX = host::Input::GetAxis("Mouse X");
    mousePositionY = host::Input::GetAxis("Mouse Y");
  }
  if (host::Input::GetMouseButtonUp(0)) {
    _input = false;
    mousePositionX = 0.0f;
    mousePositionY = 0.0f;
  }
  if (!_canMove) return;

  const float dt = host::Time::deltaTime();
  if (_input) {
    moveVector = host::Vec3(_joystickVector.x, _joystickVector.y, 0.0f);
  } else {
    const float t = glm::clamp(movementSpeed * dt * slowDownSpeed, 0.0f, 1.0f);
    moveVector = moveVector + (host::Vec3(0.0f) - moveVector) * t;
  }

  _aimRotationY += mousePositionX * aimSpeed;
  _aimRotationX -= aimSpeed * mousePositionY;

  // Without a level there is nothing to orbit; the aim still turns.
  if (host::Node* center = _levelCenter.Get()) {
    const host::Vec3 p = center->position();
    float h = p.y;
    if (AimOutsideWindow()) {
      h = glm::clamp(p.y + moveVector.y * dt * movementSpeed * 5.0f, _positionYMinMax.x, _positionYMinMax.y);
      center->SetPosition(host::Vec3(p.x, h, p.z));
      // The view turns the way the finger goes: a drag toward something off to one side
      // brings it in toward the marker rather than pushing it out of reach.
      _rotationY += moveVector.x * movementSpeed;
      KeepYawPrecise();
      _rotationX =
          glm::clamp(_rotationX + movementSpeed * moveVector.y / _smoothTimeY, _rotationXMinMax.x, _rotationXMinMax.y);
    }
    _currentRotation = host::SmoothDamp(_currentRotation, host::Vec3(_rotationX, _rotationY, 0.0f), _smoothVelocity,
                                        _smoothTime, host::kInfinity, dt);
    if (host::Node* rig = centerOfPlayerMovement.Get()) {
      rig->SetLocalEulerAngles(_currentRotation);
      rig->SetPosition(host::Vec3(p.x, h, p.z) - rig->forward() * _distanceFromTarget);
    }
  }

  _aimRotationY = glm::clamp(_aimRotationY, aimRotationYMinMax.x, aimRotationYMinMax.y);
  _aimRotationX = glm::clamp(_aimRotationX, aimRotationXMinMax.x, aimRotationXMinMax.y);
  if (host::Node* pivot = aim.Get()) pivot->SetLocalEulerAngles(host::Vec3(_aimRotationX, _aimRotationY, 0.0f));

  if (host::Node* t = target.Get(); t && camera) t->LookAt(camera->position());
}

// Yaw is never clamped; whole turns are taken off the target and the smoothed value alike, so
// the pose and the ease stay the same while the floats stay small enough to keep their precision.
void Controller::KeepYawPrecise() {
  constexpr float kTurns = 360.0f * 16.0f;
  if (std::fabs(_rotationY) < kTurns) return;
  const float offset = _rotationY > 0.0f ? kTurns : -kTurns;
  _rotationY -= offset;
  _currentRotation.y -= offset;
}

void Controller::ResetCharacter(host::Node* center, float distanceFromCenter, host::Vec2 rotationLimit,
                                host::Vec2 heightLimit) {
  if (Body* body = playerBody.Get()) body->SetLevelInfo(heightLimit, center);
  _levelCenter = center;
  _distanceFromTarget = distanceFromCenter;
  _rotationXMinMax = rotationLimit;
  _positionYMinMax = heightLimit;

  _currentRotation = host::Vec3(0.0f);
  if (host::Node* rig = centerOfPlayerMovement.Get()) {
    rig->SetLocalEulerAngles(_currentRotation);
    const host::Vec3 c = center ? center->position() : host::Vec3(0.0f);
    rig->SetPosition(c - rig->forward() * _distanceFromTarget);
  }
  // The body faced the centre from where the rig was before it moved (on the first load the
  // scene's origin, right under the centre, which laid the character on its back until play
  // began); from its new place it faces the centre upright.
  if (Body* body = playerBody.Get(); body && center) body->node().LookAt(center->position());
  _rotationY = 0.0f;
  _rotationX = 0.0f;

  Body* body = playerBody.Get();
  sendPlayerTransform.Publish(body ? &body->node() : nullptr);

  // The aim first: the target may hang below it, and both are to end with no rotation.
  if (host::Node* pivot = aim.Get()) pivot->SetRotation(host::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (host::Node* t = target.Get()) t->SetRotation(host::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Controller::EnableMovement() {
  SceneController::LevelCount = game::WrappingAdd(SceneController::LevelCount, 1);
  Saver::Save();
  _canMove = true;
}

void Controller::BlockMovement() {
  _canMove = false;
  moveVector = host::Vec3(0.0f);
}
