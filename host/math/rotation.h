// Rotation conventions of the host, the only place that knows them: Y up, +Z forward,
// +X right. Euler angles are degrees (pitch x, yaw y, roll z), applied roll, then pitch,
// then yaw; positive pitch turns the forward axis down.
#pragma once

#include "host/math/types.h"

namespace host {

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

/// The rotation for Euler angles in degrees.
Quat EulerToQuat(const Vec3& eulerDegrees);
/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 QuatToEuler(const Quat& rotation);
/// The rotation that turns +Z towards forward with +Y as near to up as it can be.
/// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Turns from a towards b along the shorter great arc at a constant rate, t clamped to 0..1:
///   q = a sin((1 - t) h) / sin h + b' sin(t h) / sin h,  h the angle between a and b',
/// where b' is b or -b, whichever is nearer a. Nearly equal rotations fall back to a
/// normalised straight blend, where the two agree to float precision.
Quat Slerp(const Quat& a, const Quat& b, float t);

}  // namespace host
