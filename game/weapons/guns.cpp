/*
 * Turns the held pointer into laser shots or the beam while the level's start and end signals keep
 * the guns on the per-frame update. Each update reads the pointer, counts down to a shot, and last
 * casts the aim ray and turns the barrels, so a shot takes the barrel rotation from before this
 * frame's turn. Lasers in flight ask for the damage only when they hit.
 */
#include "game/weapons/guns.h"

#include "game/flow/level.h"
#include "game/player/armor.h"
#include "game/pool/pool.h"
#include "game/sound/sounds.h"
#include "game/weapons/laser.h"
#include "host/core/time.h"
#include "host/input/input.h"
#include "host/physics/physics.h"
#include "update_system/update_system_ext.h"

using UpdateSys::UpdateSystemExt;

void Guns::Awake() {
  Level::startThisLevel.Subscribe<&Guns::StartShooting>(this);
  Level::endThisLevel.Subscribe<&Guns::StopShooting>(this);
  Level::loadAnotherLevel.Subscribe<&Guns::ResetGuns>(this);
  if (Armor* a = armor.Get()) a->upgraded.Subscribe<&Guns::UpgradeWeapon>(this);
  _delayBetweenShots = startDelayBetweenShots;
}

void Guns::ShowBeam(bool shown) {
  host::GameObject* b = beam.Get();
  if (b) b->SetActive(shown);
  if (shown && b)
    game::Sounds::StartLoop(game::SoundLoop::Beam, game::SoundId::BeamHum, b->node().position());
  else
    game::Sounds::StopLoop(game::SoundLoop::Beam);
}

void Guns::StartShooting() {
  _shooting = true;
  UpdateSystemExt::StartUpdate(this);
}

void Guns::StopShooting() {
  _shooting = false;
  ShowBeam(false);
  shootingChange.Publish(false);
  UpdateSystemExt::StopUpdate(this);
}

void Guns::OnSystemUpdate(float) {
  using host::Input;
  if (Input::GetMouseButtonDown(0)) {
    _input = true;
    shootingChange.Publish(true);
    // The press frame already counts down, and the shot comes in the frame after _timer reaches 0
    // or less: with 0.35 s and steps of 0.1 s, four frames bring it to -0.05 and the fifth fires.
    _timer = _delayBetweenShots;
    if (_beam) ShowBeam(true);
  }
  host::GameObject* beamObject = beam.Get();
  // Also catches a release that came while the guns were off the update, when the button-up was
  // not seen here; _input would otherwise stay set.
  if (!Input::GetMouseButton(0)) {
    if (beamObject && beamObject->activeSelf()) ShowBeam(false);
    if (_input) {
      _input = false;
      shootingChange.Publish(false);
      if (_beam) ShowBeam(false);
    }
  } else if (_beam && beamObject && !beamObject->activeSelf()) {
    ShowBeam(true);
  }
  if (Input::GetMouseButtonUp(0)) {
    _input = false;
    shootingChange.Publish(false);
    if (_beam) ShowBeam(false);
  }
  if (_input && _shooting && !_beam) {
    if (_timer > 0.0f)
      _timer -= host::Time::deltaTime();
    else {
      _timer = _delayBetweenShots;
      Shoot();
    }
  }
  host::Node* aim = target.Get();
  host::Node* eye = camera.Get();
  host::Node* point = actualTarget.Get();
  if (aim && eye && point) {
    // The ray starts at the aim node and runs on along the line from the camera; on a miss the
    // point stays where it was.
    const host::Vec3 from = aim->position();
    if (auto hit =
            host::Physics::Raycast(from, from - eye->position(), kAimRange, host::Physics::AllLayersExcept(IgnoreMe)))
      point->SetPosition(hit->point);
  }
  if (point) {
    const host::Vec3 at = point->position();
    if (host::Node* r = rightGun.Get()) r->LookAt(at);
    if (host::Node* l = leftGun.Get()) l->LookAt(at);
    if (beamObject) beamObject->node().LookAt(at);
  }
}

void Guns::Shoot() {
  _timer = _delayBetweenShots;
  Pool* pool = Pool::Instance.Get();
  if (!pool) return;
  // Both barrels at once, heard one to each side; which side rings higher alternates.
  float pan = -0.45f;
  const bool flip = (++_shotSounds & 1u) != 0;
  for (host::Node* barrel : {leftGun.Get(), rightGun.Get()}) {
    if (!barrel) continue;
    if (Laser* shot = pool->GetLaser(barrel->position(), this, _gunsLevel)) {
      // The hand-out gave the shot the rotation of the guns' own node, so the barrel's has to be
      // set after GetLaser.
      shot->node().SetRotation(barrel->rotation());
      game::Sounds::PlayFlat(game::SoundId::LaserShot, 0.8f, pan, (pan < 0.0f) == flip ? 1.06f : 0.97f);
      ++shotsFired_;
    }
    pan = -pan;
  }
}

void Guns::UpgradeWeapon() {
  _gunsLevel += 1;
  // Both steps are shares of the start values, so they do not compound: with 0.35 s, damage 1 and
  // 0.17, each upgrade takes off 0.02975 s and adds 0.17, and the sixth reaches damage 2.02 and
  // the beam.
  _delayBetweenShots += startDelayBetweenShots * (upgradePercent * -0.5f);
  _damage += upgradePercent * startDamage;
  if (_gunsLevel == levelToDestroyBlocks) enableBlockDestroy.Publish();
  if (_damage >= 2.0f * startDamage) {
    _shooting = false;
    _beam = true;
  }
}

void Guns::ResetGuns() {
  shootingChange.Publish(false);
  UpdateSystemExt::StopUpdate(this);
  _gunsLevel = 0;
  _shooting = false;
  _beam = false;
  ShowBeam(false);
  _damage = startDamage;
  const host::Quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  if (host::Node* c = center.Get()) c->SetRotation(identity);
  if (host::Node* t = target.Get()) t->SetRotation(identity);
  node().SetLocalEulerAngles(host::Vec3(0.0f));
  node().SetRotation(identity);
  if (host::Node* c = center.Get()) c->SetRotation(identity);
  _delayBetweenShots = startDelayBetweenShots;
}
