// EnemyDetector: the trigger volume on the player's aim that marks the enemy aimed at. The
// first enemy to enter (its body or its head alone) turns the marker red and grows it and is told it is aimed at; any
// enemy leaving, the marked enemy's death or the level's end clears the mark (white, shrunk).
// The size changes in fixed per-frame steps. Lives with the player rig for the whole run;
// the sprite and the enemy are named by Ref.
#pragma once

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/fx/mesh_renderer.h"
#include "update_system/updatable.h"

class Enemy;

class EnemyDetector : public host::Component, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(EnemyDetector)

  host::Ref<host::SpriteRenderer> aimSprite;

 private:
  host::Ref<Enemy> _enemy;
  /// How many of the marked enemy's colliders (body, head) are in the volume.
  int _markedInside = 0;
  float _targetSize = kUnmarkedSize;

 public:
  static constexpr float kMarkedSize = 0.55f;
  static constexpr float kUnmarkedSize = 0.4f;
  static constexpr float kLostSize = 0.5f;
  static constexpr float kStep = 0.025f;
  static constexpr float kBand = 0.02f;
  static constexpr host::Color kMarkedColor{1.0f, 0.0f, 0.0f, 1.0f};
  /// White: a dark marker read as a missing picture against the level.
  static constexpr host::Color kUnmarkedColor{1.0f, 1.0f, 1.0f, 1.0f};

  Enemy* marked() const;
  float targetSize() const { return _targetSize; }

  void FindEnemy();
  void LoseEnemy();
  void OnSystemUpdate(float deltaTime) override;

  void Awake() override;
  void OnTriggerEnter(host::Collider& other) override;
  void OnTriggerExit(host::Collider& other) override;
};
