/*
 * Turns off contact between chosen pairs of physics layers. Each pair is given in one order only,
 * and a pair not named here, such as kLaser with kTnt, keeps the setting it had.
 */
#include "game/shared/layers.h"

namespace game::layers {

void ConfigureLayerCollisions() {
  using host::Physics;
  Physics::IgnoreLayerCollision(kLaser, kLaser);
  Physics::IgnoreLayerCollision(kLaser, kPlayer);
  Physics::IgnoreLayerCollision(kLaser, kProjectile);
  Physics::IgnoreLayerCollision(kLaser, kPickup);
  Physics::IgnoreLayerCollision(kLaser, kBlast);
  Physics::IgnoreLayerCollision(kProjectile, kProjectile);
  Physics::IgnoreLayerCollision(kProjectile, kTnt);
  Physics::IgnoreLayerCollision(kProjectile, kPickup);
  Physics::IgnoreLayerCollision(kProjectile, kBlast);
  Physics::IgnoreLayerCollision(kTnt, kTnt);
  Physics::IgnoreLayerCollision(kTnt, kPickup);
  Physics::IgnoreLayerCollision(kPickup, kPickup);
  Physics::IgnoreLayerCollision(kPickup, kEnemy);
  Physics::IgnoreLayerCollision(kPickup, kBlast);
  Physics::IgnoreLayerCollision(kHostage, kLaser);
  for (int layer : {kProjectile, kTnt, kPickup, kBlast, kEnemy, kHealth, kHostage})
    Physics::IgnoreLayerCollision(kHealth, layer);
  for (int layer = 0; layer < 32; ++layer)
    if (layer != kEnemy) Physics::IgnoreLayerCollision(kAim, layer);
  // kDefault and kDebris are left out, so this loop leaves shards their contact with the ground
  // and one another; kAim was already paired off by the loop above.
  for (int layer : {kPlayer, kEnemy, kProjectile, kTnt, kLaser, kPickup, kBlast, kHostage, kHealth})
    Physics::IgnoreLayerCollision(kDebris, layer);
}

}  // namespace game::layers
