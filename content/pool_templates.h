// Pool templates: the pooled objects' originals and the Pool made from them, built in code.
// Each kind looks distinct at a glance:
//   Bullet   small yellow ball, thin yellow trail, fast
//   Grenade  green ball, thick green trail, slow
//   Rocket   red body with a white nose along its flight, long orange trail, fastest
//   Box      the TNT: a tumbling red crate with a dark smoke trail and a blast volume
//            ("Blast", a trigger sphere of radius 1.5 with Explosion, off until it blows up)
//   Laser    a cyan bolt, one visual per guns level (thicker and warmer with each level)
//   effects  coin burst (gold), TNT blast (orange, large), laser impact (cyan, small), bullet
//            impact (grey), each with its ParticleReturner
// The counts are the Pool's defaults unless given. The scene owns the templates and the pool.
#pragma once

#include "host/core/ref.h"
#include "host/core/scene.h"

class Pool;

namespace content {

struct PoolCounts {
  int bullets = 600;
  int lasers = 600;
  int particles = 700;
};

/// Builds the templates and the live "Pool" (its copies made now); scene must be current.
host::Ref<Pool> BuildPool(host::Scene& scene, const PoolCounts& counts = {});

}  // namespace content
