// The pool's records, one per store: the store itself (a list the record creates empty) and
// the kind it serves. Plain data owned by the pool.
#pragma once

#include "game/pool/pool_extentions.h"
#include "game/pool/pooled_shot.h"
#include "game/shared/particle_types.h"
#include "game/shared/proj_type.h"
#include "host/fx/particle_system.h"

struct BulletType {
  PoolExtentions::Store<PooledShot> pooledBullets;  ///< copies of one Projectile template
  EProjType eProjType = EProjType::Bullet;
};

struct ParticleType {
  PoolExtentions::Store<host::ParticleSystem> pooledParticles;
  EParticleTypes EParticle = EParticleTypes::moneyExplosion;
};

struct LaserType {
  PoolExtentions::Store<PooledShot> pooledLasers;  ///< copies of the Laser template
};
