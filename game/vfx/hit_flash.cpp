/*
 * Start records the starting health and each renderer's colour; OnHealth then begins a flash, and
 * Update fades it through Paint. Every tint is mixed from the recorded colour, so repeated flashes
 * do not build up.
 */
#include "game/vfx/hit_flash.h"

#include <algorithm>

#include "game/enemies/enemy.h"
#include "host/core/game_object.h"
#include "host/core/time.h"

// At the start, not at creation: the scene sets `enemy` after adding the component.
void HitFlash::Start() {
  if (Enemy* e = enemy.Get()) {
    e->EnemyHealthChange.Subscribe<&HitFlash::OnHealth>(this);
    // The baseline lets the very first change be judged as damage or healing.
    _health = e->healthPoints;
  }
  std::vector<host::MeshRenderer*> meshes;
  gameObject().GetComponentsInChildren<host::MeshRenderer>(meshes);
  for (host::MeshRenderer* r : meshes) _renderers.push_back({r, r->color});
  std::vector<host::SkinnedMeshRenderer*> skinned;
  gameObject().GetComponentsInChildren<host::SkinnedMeshRenderer>(skinned);
  for (host::SkinnedMeshRenderer* r : skinned) _renderers.push_back({r, r->color});
}

// Each value lower than the one before is a hit.
void HitFlash::OnHealth(float health) {
  const bool hit = health < _health;
  _health = health;
  if (!hit) return;
  _left = kSeconds;
  Paint(kWhite);
}

void HitFlash::Update() {
  // Once the flash is over, the colours are left alone.
  if (_left <= 0.0f) return;
  _left -= host::Time::deltaTime();
  // With 0.06 s left the tint is 0.65 * 0.06 / 0.12 = 0.325; the last step paints 0, which
  // restores the own colour.
  Paint(_left > 0.0f ? kWhite * _left / kSeconds : 0.0f);
}

void HitFlash::Paint(float towardWhite) {
  for (const Tinted& t : _renderers)
    if (auto* r = static_cast<host::Renderer*>(t.renderer.Get())) {
      const host::Vec3 rgb = glm::mix(host::Vec3(t.own), host::Vec3(1.0f), towardWhite);
      r->color = host::Color(rgb, t.own.w);
    }
}
