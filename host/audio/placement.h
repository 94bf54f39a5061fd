// Placement: how loud and where left-to-right a sound at a world position is heard by a
// listener (the camera): full gain within a near distance, falling off beyond it, panned by
// the side it is on. Pure functions of the two poses.
#pragma once

#include "host/math/types.h"

namespace host::audio {

struct Placement {
  float gain = 1.0f;
  float pan = 0.0f;  // -1 left .. 1 right
};

struct Hearing {
  float nearDistance = 8.0f;  // full gain up to here
  float floorGain = 0.2f;     // never quieter than this: the whole level is in view
  float maxPan = 0.8f;        // never wholly in one ear
};

/// The listener looks along its rotation's +Z with +X to its right.
Placement Place(const Vec3& listener, const Quat& listenerRotation, const Vec3& source, const Hearing& hearing = {});

}  // namespace host::audio
