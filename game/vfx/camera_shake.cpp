/*
 * Polls Explosion's blast counter after the frame's updates and turns a new blast into a fading
 * view offset.
 */
#include "game/vfx/camera_shake.h"

#include <cmath>

#include "game/weapons/explosion.h"
#include "host/core/node.h"
#include "host/core/time.h"

void CameraShake::LateUpdate() {
  host::Camera* cam = camera.Get();
  if (!cam) return;
  if (Explosion::BlastCount() != _blastsSeen) {
    _blastsSeen = Explosion::BlastCount();
    const float d = glm::distance(Explosion::LastBlast(), cam->node().position());
    if (d < kReach) {
      // The faded rest of a running shake competes with the new blast, so a weaker one never
      // lowers it. At distance 4.5 the new strength is 0.22 * (1 - 4.5 / 9) = 0.11.
      _strength = std::max(_strength * _left / kSeconds, kStrength * (1.0f - d / kReach));
      _left = kSeconds;
    }
  }
  if (_left <= 0.0f) {
    cam->viewShake = host::Vec3(0.0f);
    return;
  }
  _left = std::max(0.0f, _left - host::Time::deltaTime());
  _age += host::Time::deltaTime();
  const float a = _strength * _left / kSeconds;
  cam->viewShake = host::Vec3(std::sin(_age * 71.0f), std::sin(_age * 53.0f + 1.3f), 0.0f) * a;
}
