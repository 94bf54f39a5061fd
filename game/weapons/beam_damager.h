// BeamDamager: the beam's damage volume, moved by the beam to the point it hits. It lists the
// enemies inside it (in order of entry, an enemy once per collider that entered) and damages
// each of them every timeBetweenDamage seconds; it sets off TNTs and knocks destroyable blocks
// down (a second touch removes a fallen one), whether or not the guns break blocks yet.
// Enemies are named by Ref: one that is gone is skipped.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/ref.h"

class Enemy;

class BeamDamager : public host::Component {
 public:
  HOST_COMPONENT(BeamDamager)

  float timeBetweenDamage = 2.0f;
  float damage = 2.0f;

 private:
  float _timer = 0.0f;
  std::vector<host::Ref<Enemy>> _enemies;

 public:
  const std::vector<host::Ref<Enemy>>& enemies() const { return _enemies; }
  float timer() const { return _timer; }

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(host::Collider& other) override;
  void OnTriggerExit(host::Collider& other) override;
};
