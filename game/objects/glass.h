// Glass: a pane that shatters at the first touch of a laser shot or the beam's damage
// volume. The intact pane (mesh and collider) goes and its prepared shards (inactive dynamic
// bodies) come out in its place; a shot throws them away from itself, the beam only lets them
// fall. Broken stays broken. Its collider, mesh and shards are named by Ref.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/fx/mesh_renderer.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"

class Glass : public host::Component {
 public:
  HOST_COMPONENT(Glass)

  host::Ref<host::Collider> thisCollider;
  host::Ref<host::MeshRenderer> thisMesh;
  std::vector<host::Ref<host::Rigidbody>> shards;

  static constexpr float kShardForce = 500.0f;

  void OnTriggerEnter(host::Collider& other) override;
};
