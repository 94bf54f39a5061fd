#include "game/objects/block.h"

#include "host/core/node.h"

void Block::DropThisBlock() {
  _isDropped = true;
  if (host::Rigidbody* body = rigidbody.Get()) body->SetKinematic(false);
  node().SetLocalScale(node().localScale() * kShrink);
  fallBlock.Publish();
}

void Block::PushBlock(const host::Vec3& dir) {
  if (host::Rigidbody* body = rigidbody.Get()) body->AddForce(dir * -kPushForce);
}
