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

}  // namespace host
