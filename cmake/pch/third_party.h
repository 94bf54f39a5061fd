// The precompiled header of the project's libraries: the third-party and standard headers
// most of their units include, parsed once a build instead of once a unit. Only headers
// from outside the tree go here, so no change of ours rebuilds it. nlohmann-json stays out:
// in the few units that use it, it saves less than it costs every other unit to load.
#pragma once

// As host/math/types.h sets it, before GLM is first seen.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
