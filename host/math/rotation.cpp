/*
 * Converts between Euler angles and quaternions, builds a rotation from a direction, and blends
 * two rotations.
 */
#include "host/math/rotation.h"

#include <cmath>

namespace host {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// fmod keeps the sign, so -90 becomes 270. A tiny negative value plus 360 can round to exactly
// 360, which the last test turns into 0.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

Quat EulerToQuat(const Vec3& e) {
  Quat yaw = glm::angleAxis(e.y * kDegToRad, kUp);
  Quat pitch = glm::angleAxis(e.x * kDegToRad, kRight);
  Quat roll = glm::angleAxis(e.z * kDegToRad, kForward);
  // The rightmost factor acts first on a vector, so this order is roll, pitch, yaw; QuatToEuler
  // relies on it.
  return yaw * pitch * roll;
}

Vec3 QuatToEuler(const Quat& q) {
  // R = Ry * Rx * Rz; glm matrices index [column][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // This element is -sin(pitch).
  float r12 = m[2][1];
  float sx = glm::clamp(-r12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near a pitch of 90 degrees either way, cos(pitch) nears zero and both atan2 calls would lose
  // their arguments.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put all of the turn about the vertical into yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return Vec3(Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  Vec3 z = forward / len;
  Vec3 x = glm::cross(up, z);
  // A short cross product means up is parallel to z or nearly zero, and normalising it would give
  // no usable axis.
  if (glm::length(x) < 1e-6f) {
    // Looking straight along up: any right axis will do, pick a stable one.
    x = glm::cross(std::fabs(z.y) < 0.99f ? kUp : kForward, z);
  }
  x = glm::normalize(x);
  Vec3 y = glm::cross(z, x);
  glm::mat3 basis(x, y, z);
  return glm::normalize(glm::quat_cast(basis));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  Quat to = b;
  float cosine = glm::dot(a, b);
  if (cosine < 0.0f) {
    // Negating a quaternion leaves its rotation unchanged but picks the shorter way round.
    to = -b;
    cosine = -cosine;
  }
  // Avoids dividing by a sine close to zero.
  if (cosine > 0.9995f) return glm::normalize(a * (1.0f - t) + to * t);
  const float angle = std::acos(glm::clamp(cosine, -1.0f, 1.0f));
  const float sine = std::sin(angle);
  return glm::normalize(a * (std::sin((1.0f - t) * angle) / sine) + to * (std::sin(t * angle) / sine));
}

}  // namespace host
