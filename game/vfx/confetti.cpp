/*
 * An effect reference that resolves to null is skipped, and the rest still play.
 */
#include "game/vfx/confetti.h"

#include "game/flow/level.h"

void Confetti::Awake() { Level::finishState.Subscribe<&Confetti::PlayParticle>(this); }

void Confetti::PlayParticle(bool isWin) {
  if (!isWin) return;
  for (const auto& particle : particles)
    if (host::ParticleSystem* p = particle.Get()) p->Play();
}
