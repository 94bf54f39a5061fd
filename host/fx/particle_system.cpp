#include "host/fx/particle_system.h"

#include <cmath>

#include "host/core/game_object.h"
#include "host/core/time.h"

namespace host {
namespace {
// Game time adds up float frame times in a double: allow for the rounding of the sum.
constexpr double kClockSlack = 1e-6;
}  // namespace

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  startedAt_ = Time::time();
  ++playCount_;
}

void ParticleSystem::Stop() { playing_ = false; }

float ParticleSystem::time() const {
  if (!playing_) return 0.0f;
  const double elapsed = Time::time() - startedAt_;
  if (looping && duration > 0.0f) return static_cast<float>(std::fmod(elapsed, static_cast<double>(duration)));
  return static_cast<float>(elapsed < duration ? elapsed : duration);
}

void ParticleSystem::LateUpdate() {
  if (!playing_ || looping) return;
  if (Time::time() - startedAt_ + kClockSlack < duration) return;
  playing_ = false;
  // By index: a handler may add components to this object.
  const auto& components = gameObject().components();
  for (std::size_t i = 0; i < components.size(); ++i) components[i]->OnParticleSystemStopped();
}

}  // namespace host
