// Confetti: plays its confetti effects, in list order, when a level is won; a loss plays
// nothing. Listens to Level::finishState from creation until it is destroyed. The scene owns
// the effects.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/fx/particle_system.h"

class Confetti : public host::Component {
 public:
  HOST_COMPONENT(Confetti)

  // Scene value.
  std::vector<host::Ref<host::ParticleSystem>> particles;

  void Awake() override;

 private:
  void PlayParticle(bool isWin);
};
