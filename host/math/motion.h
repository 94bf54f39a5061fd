// Motion helpers of the host: easing a value towards a target over frames. Pure functions of
// their arguments; the caller owns any state (the smooth-damp's velocity).
#pragma once

#include <limits>

#include "host/math/types.h"

namespace host {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Eases current towards target as a critically damped spring and returns the new value;
/// velocity is the spring's state, kept by the caller between calls.
///
/// The formula is the spring's exact solution over one step with the target held still:
///   w = 2 / smoothTime,  c = current - target,  k = (velocity + w c) dt,
///   result = target + (c + k) e^(-w dt),   velocity = (velocity - w k) e^(-w dt).
/// Being exact, it is stable for any step and one long step equals several short ones, so
/// the ease is the same at any frame rate. smoothTime is roughly the time to arrive.
/// maxSpeed limits how far the target may pull: c is first shortened to maxSpeed * smoothTime
/// (pass kInfinity for no limit). A smoothTime below 1e-4 is taken as 1e-4; a step of 0 or
/// less changes nothing.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);

/// Steps current straight towards target by at most maxDistanceDelta, landing exactly on it
/// when it is that close: current + (target - current) * min(1, maxDistanceDelta / distance).
/// A negative step moves away.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);

}  // namespace host
