/*
 * Two signals prepare the block: one stores the player's node, the other arms it. The trigger
 * handler drops and pushes an armed block that has not fallen yet.
 */
#include "game/objects/destroyable.h"

#include <glm/geometric.hpp>

#include "game/objects/block_color_changer.h"
#include "game/player/controller.h"
#include "game/weapons/beam.h"
#include "game/weapons/guns.h"
#include "game/weapons/laser.h"
#include "host/physics/collider.h"

void Destroyable::Awake() {
  Controller::sendPlayerTransform.Subscribe<&Destroyable::SavePlayerTr>(this);
  Guns::enableBlockDestroy.Subscribe<&Destroyable::MakeBlockDestroyable>(this);
  if (host::Renderer* r = renderer.Get()) r->SetPropertyBlock(BlockColorChanger::_block);
}

void Destroyable::SavePlayerTr(host::Node* node) { playerTransform = node; }

void Destroyable::MakeBlockDestroyable() {
  _isDestroyable = true;
  Guns::enableBlockDestroy.Unsubscribe<&Destroyable::MakeBlockDestroyable>(this);
}

void Destroyable::OnTriggerEnter(host::Collider& other) {
  if (!_isDestroyable || _isDropped) return;
  if (!other.GetComponent<Laser>() && !other.GetComponent<Beam>()) return;
  // Stays zero when the player is unknown or straight above or below: the block then drops without
  // a push.
  host::Vec3 d(0.0f);
  if (host::Node* player = playerTransform.Get()) {
    const host::Vec3 self = node().position();
    const host::Vec3 p = player->position();
    // Taking the block's own height keeps v level: block (0,1,0) and player (3,9,4) give v
    // (3,0,4), length 5, d (0.6,0,0.8).
    const host::Vec3 v = host::Vec3(p.x, self.y, p.z) - self;
    const float length = glm::length(v);
    if (length > 0.00001f) d = v / length;
  }
  _isDropped = true;
  DropThisBlock();
  // PushBlock negates d, here to a force of (-600,0,-800). It follows the drop because a kinematic
  // body does not respond to forces.
  PushBlock(d);
}
