// ParticleSystem: one particle effect as plain data the window draws, with a headless clock.
// Play starts it; a one-shot effect ends `duration` seconds of game time later, and then every
// component of its object (enabled or not) hears OnParticleSystemStopped, once. Stop ends it
// at once without that notification: the notification means "finished on its own", so code
// that stops an effect and puts it away is not called back into. The owner object owns it.
//
// The clock of a play is the game clock (Time::time), read in the late step of each frame,
// so an effect ends in the first frame at or after its end whatever order the scene runs
// things in. A play on an inactive object runs on, and ends when the object is next active.
#pragma once

#include <cstdint>

#include "host/core/component.h"
#include "host/math/types.h"

namespace host {

enum class ParticleBlend { Alpha, Additive };

class ParticleSystem final : public Component {
 public:
  HOST_COMPONENT(ParticleSystem)
  ParticleSystem() : Component(HostKind::ParticleSystem) {}

  // Settings, read when drawn.
  /// Seconds from Play to the end of the effect; a looping effect starts over after it.
  float duration = 1.0f;
  bool looping = false;
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  /// Diameter of one particle, world units.
  float startSize = 0.1f;
  /// Speed at which particles leave the node, world units per second.
  float startSpeed = 2.0f;
  /// Particles sent out by each play (each round of a looping effect).
  int emissionCount = 20;
  ParticleBlend blend = ParticleBlend::Alpha;

  /// Starts the effect; while it is playing, a further Play changes nothing.
  void Play();
  /// Ends the effect now, without the stopped notification.
  void Stop();
  bool isPlaying() const { return playing_; }
  /// Seconds into the current play (into the current round of a looping one); 0 when stopped.
  float time() const;
  /// Counts plays; a renderer may seed each play's particles with it.
  std::uint32_t playCount() const { return playCount_; }

 private:
  void LateUpdate() override;

  bool playing_ = false;
  double startedAt_ = 0.0;
  std::uint32_t playCount_ = 0;
};

}  // namespace host
