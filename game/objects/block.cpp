/*
 * Starts a block's fall by flag, body and scale, and keeps the push a separate step.
 */
#include "game/objects/block.h"

#include "game/sound/sounds.h"
#include "host/core/node.h"

void Block::DropThisBlock() {
  Fall();
  fallBlock.Publish();
}

void Block::Fall() {
  // Read before it is set, so a repeated fall is silent.
  if (!_isDropped)
    game::Sounds::Play(game::SoundId::BlockKnockedOut, node().position(), 1.0f, game::Sounds::Variation());
  _isDropped = true;
  if (host::Rigidbody* body = rigidbody.Get()) body->SetKinematic(false);
  // Shrinks the current scale: two falls leave 0.97 x 0.97 = 0.9409.
  node().SetLocalScale(node().localScale() * kShrink);
}

void Block::PushBlock(const host::Vec3& dir) {
  if (host::Rigidbody* body = rigidbody.Get()) body->AddForce(dir * -kPushForce);
}
