/*
 * Swaps the pane for its shards within a single trigger handler. There is no broken flag: the
 * disabled mesh and collider hold that state.
 */
#include "game/objects/glass.h"

#include <glm/geometric.hpp>

#include "game/sound/sounds.h"
#include "game/weapons/beam_damager.h"
#include "game/weapons/laser.h"

void Glass::OnTriggerEnter(host::Collider& other) {
  const bool laser = other.GetComponent<Laser>() != nullptr;
  if (!laser && !other.GetComponent<BeamDamager>()) return;
  const host::Vec3 v = other.node().position() - node().position();
  const float length = glm::length(v);
  // Coinciding positions give no direction, so d stays zero instead of dividing by a length near
  // 0.
  const host::Vec3 d = length > 0.00001f ? v / length : host::Vec3(0.0f);
  if (host::MeshRenderer* mesh = thisMesh.Get()) {
    // An already hidden mesh means the pane broke earlier, so a further touch makes no second
    // sound.
    if (mesh->enabled())
      game::Sounds::Play(game::SoundId::GlassBreak, node().position(), 1.0f, game::Sounds::Variation());
    mesh->SetEnabled(false);
  }
  if (host::Collider* collider = thisCollider.Get()) collider->SetEnabled(false);
  for (const host::Ref<host::Rigidbody>& shard : shards) {
    host::Rigidbody* body = shard.Get();
    if (!body) continue;
    body->gameObject().SetActive(true);
    if (laser) body->AddForce(d * kShardForce);
  }
}
