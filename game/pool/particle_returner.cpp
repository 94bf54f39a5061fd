/*
 * Passes a finished effect to the pool, if one exists.
 */
#include "game/pool/particle_returner.h"

#include "game/pool/pool.h"

void ParticleReturner::OnParticleSystemStopped() {
  if (Pool* pool = Pool::Instance.Get()) pool->ReturnParticle(thisPs.Get(), eParticleType);
}
