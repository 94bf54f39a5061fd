#include "game/weapons/beam_damager.h"

#include <algorithm>

#include "game/enemies/enemy.h"
#include "game/objects/destroyable.h"
#include "game/weapons/tnt.h"
#include "host/core/time.h"
#include "host/physics/collider.h"

void BeamDamager::Awake() { _enemies.reserve(8); }

void BeamDamager::Update() {
  if (_timer > 0.0f) {
    _timer -= host::Time::deltaTime();
    return;
  }
  // By index: a death may run a long chain of handlers, none of which touch this list, but
  // an index stays good even if one did append.
  for (std::size_t i = 0; i < _enemies.size(); ++i)
    if (Enemy* enemy = _enemies[i].Get()) enemy->LoseHealth(damage, false);
  _timer = timeBetweenDamage;
}

void BeamDamager::OnTriggerEnter(host::Collider& other) {
  if (Enemy* enemy = other.GetComponent<Enemy>()) {
    _enemies.emplace_back(enemy);
  } else if (Tnt* tnt = other.GetComponent<Tnt>()) {
    tnt->Explode();
  } else if (Destroyable* block = other.GetComponent<Destroyable>()) {
    if (block->_isDropped) {
      block->gameObject().SetActive(false);
    } else {
      block->_isDropped = true;
      block->DropThisBlock();
    }
  }
}

void BeamDamager::OnTriggerExit(host::Collider& other) {
  Enemy* enemy = other.GetComponent<Enemy>();
  if (!enemy) return;
  auto it = std::find(_enemies.begin(), _enemies.end(), host::Ref<Enemy>(enemy));
  if (it != _enemies.end()) _enemies.erase(it);
}
