// ParticleReturner: on each particle-effect template; when its effect has finished on its own
// it hands the effect back to the pool under its kind. An effect the pool stops itself sends
// no such notice, so nothing comes back twice.
#pragma once

#include "game/shared/particle_types.h"
#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/fx/particle_system.h"

class ParticleReturner : public host::Component {
 public:
  HOST_COMPONENT(ParticleReturner)

  EParticleTypes eParticleType = EParticleTypes::moneyExplosion;
  host::Ref<host::ParticleSystem> thisPs;

  void OnParticleSystemStopped() override;
};
