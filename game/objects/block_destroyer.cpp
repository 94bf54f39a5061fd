/*
 * Hides an object that carries both the entering collider and a Block.
 */
#include "game/objects/block_destroyer.h"

#include "game/objects/block.h"
#include "host/physics/collider.h"

void BlockDestroyer::OnTriggerEnter(host::Collider& other) {
  if (other.GetComponent<Block>()) other.gameObject().SetActive(false);
}
