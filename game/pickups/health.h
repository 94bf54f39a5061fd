// Health: a pickup that hangs 2.5 above where its owner (an enemy, else a hostage's guard)
// stood and shows when the owner dies. Shot by a laser or the beam it flies to the player;
// once there and touched by the player's body it heals the body once and goes. The pickup is
// part of its level; the owner, the player's node and the body are named by Ref.
#pragma once

#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/ref.h"
#include "host/physics/collider.h"
#include "update_system/updatable.h"

class Enemy;
class Killer;
class Body;

class Health : public host::Component, public UpdateSys::IUpdatable {
 public:
  HOST_COMPONENT(Health)

  float speed = 8.0f;
  float healPower = 1.5f;
  host::Ref<host::Collider> thisCollider;
  host::Ref<Enemy> _enemy;
  host::Ref<Killer> hostageKiller;

 private:
  host::Ref<host::Node> _playerTransform;
  bool _isPicked = false;
  host::Ref<Body> _body;
  bool _flying = false;  // a read-out only: registered for the per-frame step

 public:
  static constexpr float kHangHeight = 2.5f;
  static constexpr float kReach = 0.5f;

  bool isPicked() const { return _isPicked; }
  /// Shot and on its way (or waiting at the player).
  bool isFlying() const { return _flying; }
  /// A shot or the beam met it: it flies to the player.
  void Shoot();

  void OnSystemUpdate(float deltaTime) override;
  void Awake() override;
  void OnTriggerEnter(host::Collider& other) override;

 private:
  void GoToPosition();
  void GetPlayerTransform(host::Node* t);
};
