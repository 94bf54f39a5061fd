#include "game/objects/block.h"

#include "host/core/node.h"

void Block::DropThisBlock() {
  Fall();
  fallBlock.Publish();
}

void Block::Fall() {
  _isDropped = true;
  if (host::Rigidbody* body = rigidbody.Get()) body->SetKinematic(false);
  node().SetLocalScale(node().localScale() * kShrink);
}

void Block::PushBlock(const host::Vec3& dir) {
  if (host::Rigidbody* body = rigidbody.Get()) body->AddForce(dir * -kPushForce);
}
