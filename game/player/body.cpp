/*
 * Keeps the character's health and its per-frame pose, both driven by signals. A level load resets
 * the state, a level start registers the frame step and a level end removes it. Damage comes in
 * through LoseHealth, which goes on to KillPlayer when the health runs out; from there the death,
 * level-end and lose-screen signals go out in a fixed order.
 */
#include "game/player/body.h"

#include "game/flow/level.h"
#include "game/sound/sounds.h"
#include "game/ui/ui_manager.h"
#include "host/core/time.h"
#include "host/math/motion.h"
#include "host/platform/haptics.h"
#include "update_system/update_system_ext.h"

void Body::Awake() {
  changeHealth.Subscribe<&Body::LoseHealth>(this);
  revivePlayer.Subscribe<&Body::RevivePlayer>(this);
  Level::loadedLevel.Subscribe<&Body::ResetBodyInfo>(this);
  Level::startThisLevel.Subscribe<&Body::StartThisUpdate>(this);
  Level::endThisLevel.Subscribe<&Body::StopThisUpdate>(this);
  Level::finishState.Subscribe<&Body::OnLevelFinished>(this);
}

void Body::LoseHealth(float damage) {
  sendPlayerHP.Publish(_hp);
  _hp -= damage;
  sendPlayerHP.Publish(_hp);
  // The _isDead test keeps later hits from running the death sequence again: at 2 health a hit of
  // 3 gives -1 and kills, and another hit of 3 just publishes -1 and -4.
  if (_hp <= 0.0f && !_isDead && !_levelWon) KillPlayer();
}

void Body::OnLevelFinished(bool won) {
  if (won) _levelWon = true;
}

void Body::StartThisUpdate() { UpdateSys::UpdateSystemExt::StartUpdate(this); }
void Body::StopThisUpdate() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

void Body::KillPlayer() {
  if (UIManager::vibroEnabled) host::Haptics::Heavy();
  // Set before the signals below go out, so damage dealt by one of their handlers can't start a
  // second death.
  _isDead = true;
  game::Sounds::PlayFlat(game::SoundId::LoseSting);
  // The frame step sets the position outright, so left running it would pull the falling character
  // back behind its target.
  StopThisUpdate();
  if (host::ParticleSystem* explosion = deathExplosion.Get()) explosion->Play();
  if (host::Rigidbody* body = playerRigidbody.Get()) {
    body->SetKinematic(false);
    body->SetUseGravity(true);
  }
  playerDeath.Publish();
  Level::endThisLevel.Publish();
  Level::finishState.Publish(false);
  UIManager::enableScreen.Publish(EUIType::LoseScreen);
}

void Body::ResetBodyInfo() {
  if (host::Rigidbody* body = playerRigidbody.Get()) {
    body->SetKinematic(true);
    body->SetUseGravity(false);
  }
  _isDead = false;
  _levelWon = false;
  _hp = health;
  _currentRotation = host::Vec3(0.0f);
  // The rotation must be reset first, because PlaceBehindTarget measures along the node's forward
  // axis.
  node().SetLocalEulerAngles(_currentRotation);
  _rotationY = 0.0f;
  _rotationX = 0.0f;
  PlaceBehindTarget();
}

void Body::RevivePlayer() {
  if (host::Rigidbody* body = playerRigidbody.Get()) {
    body->SetKinematic(true);
    body->SetUseGravity(false);
  }
  _isDead = false;
  _hp = health;
  StartThisUpdate();
  Level::startThisLevel.Publish();
}

void Body::SetLevelInfo(host::Vec2, host::Node* lvlCenter) {
  _levelCenter = lvlCenter;
  if (lvlCenter) node().LookAt(lvlCenter->position());
}

void Body::OnSystemUpdate(float) {
  const host::Vec2 d = joystick ? joystick->Direction() : host::Vec2(0.0f);
  // With the default values, a yaw of 9.8 and a deflection of 1 give 10.2, which is held at 10.
  _rotationY = glm::clamp(_rotationY + d.x * movementSpeed, _rotationYMinMax.x, _rotationYMinMax.y);
  _rotationX = glm::clamp(_rotationX - d.y * movementSpeed, _rotationXMinMax.x, _rotationXMinMax.y);
  _currentRotation = host::SmoothDamp(_currentRotation, host::Vec3(_rotationX, _rotationY, 0.0f), _smoothVelocity,
                                      _smoothTime, host::kInfinity, host::Time::deltaTime());
  node().SetLocalEulerAngles(_currentRotation);
  PlaceBehindTarget();
  // The tilt has already shifted the position by now; with a centre set, the final facing comes
  // from this call and replaces the tilt angles.
  if (host::Node* center = _levelCenter.Get()) node().LookAt(center->position());
}

void Body::PlaceBehindTarget() {
  if (host::Node* target = _target.Get())
    node().SetPosition(target->position() - node().forward() * _distanceFromTarget);
}
