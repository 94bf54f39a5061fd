// HitFlash: an enemy that takes damage flashes white for a moment: every renderer below it is
// tinted toward white for kSeconds, then given back its own colour. Purely visual: it reads the
// enemy's health changes and changes only colours (of its mesh renderers, not its sprites). Lives on the enemy's
// object; the enemy is named by Ref, the renderers are found at the start.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/fx/mesh_renderer.h"
#include "host/math/types.h"

class Enemy;

class HitFlash : public host::Component {
 public:
  HOST_COMPONENT(HitFlash)

  host::Ref<Enemy> enemy;

  static constexpr float kSeconds = 0.12f;
  static constexpr float kWhite = 0.65f;  // how far toward white at the flash's peak

  bool flashing() const { return _left > 0.0f; }

  void Start() override;
  void Update() override;

 private:
  void OnHealth(float health);
  void Paint(float towardWhite);

  struct Tinted {
    host::Ref<host::Component> renderer;  // a Renderer
    host::Color own;
  };
  std::vector<Tinted> _renderers;
  float _health = 0.0f;
  float _left = 0.0f;
};
