// Headshot: the trigger volume on an enemy's head. A laser shot there deals the guns' damage
// as a headshot and ends; a falling block there kills the enemy outright and counts as a box
// kill for the praise phrases. A headshot also shows the label above the head for _lifetime
// seconds (our choice: the game leaves the label to us), then hides it; the head volume stays.
// The enemy and the label are named by Ref.
#pragma once

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/fx/mesh_renderer.h"
#include "update_system/updatable.h"

class Enemy;

class Headshot : public host::Component, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(Headshot)

  host::Ref<Enemy> enemy;
  /// The "headshot" label; hidden until a headshot.
  host::Ref<host::SpriteRenderer> text;

 private:
  float _lifetime = kLabelSeconds;

 public:
  static constexpr float kLabelSeconds = 1.0f;
  /// Beyond any health: a falling block on the head always kills.
  static constexpr float kCrushDamage = 1e12f;

  float lifetime() const { return _lifetime; }

  void OnSystemUpdate(float deltaTime) override;
  void OnTriggerEnter(host::Collider& other) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowLabel();
};
