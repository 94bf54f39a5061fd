/*
 * Turns two kinds of contact into one death: shots and beams arrive as triggers, blocks as
 * collisions. Both handlers check isKilled first, then end in KillKiller.
 */
#include "game/hostages/killer.h"

#include "game/objects/block.h"
#include "game/pool/pool.h"
#include "game/weapons/beam.h"
#include "game/weapons/beam_damager.h"
#include "game/weapons/laser.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"

void Killer::OnTriggerEnter(host::Collider& other) {
  if (isKilled) return;
  if (other.GetComponent<Laser>() || other.GetComponent<BeamDamager>() || other.GetComponent<Beam>()) KillKiller();
}

void Killer::OnCollisionEnter(host::Collision& collision) {
  if (isKilled) return;
  // The block is found on the node of the body the other collider moves with.
  host::GameObject* owner = collision.rigidbody ? &collision.rigidbody->gameObject() : collision.gameObject;
  // With neither a body nor an object there is no block to find, and the contact is ignored.
  const Block* block = owner ? owner->GetComponent<Block>() : nullptr;
  if (block && block->_isDropped) KillKiller();
}

void Killer::KillKiller() {
  if (Pool* pool = Pool::Instance.Get()) pool->GetParticle(EParticleTypes::moneyExplosion, node().position());
  gameObject().SetActive(false);
  // Set before the publish, so handlers of IsKilled already see a dead guard.
  isKilled = true;
  IsKilled.Publish();
}
