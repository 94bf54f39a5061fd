/*
 * Gain falls as nearDistance over distance, down to a floor; pan is the offset direction's share
 * along the listener's right axis, scaled by maxPan.
 */
#include "host/audio/placement.h"

#include <algorithm>
#include <cmath>

namespace host::audio {

Placement Place(const Vec3& listener, const Quat& listenerRotation, const Vec3& source, const Hearing& hearing) {
  const Vec3 offset = source - listener;
  const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
  Placement p;
  if (!(distance > 1e-4f) || !std::isfinite(distance)) return p;  // at the ear, or nowhere sensible: centred
  // With the defaults, distance 16 gives 0.5, and 80 gives 0.1, raised to 0.2.
  p.gain = std::clamp(hearing.nearDistance / std::max(distance, hearing.nearDistance), hearing.floorGain, 1.0f);
  const Vec3 right = listenerRotation * Vec3(1.0f, 0.0f, 0.0f);
  const float side = (offset.x * right.x + offset.y * right.y + offset.z * right.z) / distance;
  p.pan = std::clamp(side, -1.0f, 1.0f) * hearing.maxPan;
  return p;
}

}  // namespace host::audio
