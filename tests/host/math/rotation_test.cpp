/*
 * Pins down the angle conventions by turning the forward and up axes and comparing where they
 * land, then checks the conversion back to angles and the look rotation, including its result for
 * a zero direction.
 */
#include <gtest/gtest.h>

#include "host/math/rotation.h"

namespace {

using host::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-4f) << a.x << "," << a.y << "," << a.z;
}

TEST(Rotation, AxesConventions) {
  // Positive pitch turns the forward axis down; positive yaw turns it right; roll turns up to the left.
  ExpectNear(host::EulerToQuat({90, 0, 0}) * host::kForward, {0, -1, 0});
  ExpectNear(host::EulerToQuat({0, 90, 0}) * host::kForward, {1, 0, 0});
  ExpectNear(host::EulerToQuat({0, 0, 90}) * host::kUp, {-1, 0, 0});
  // Roll, then pitch, then yaw.
  ExpectNear(host::EulerToQuat({90, 90, 0}) * host::kForward, {0, -1, 0});
  // Roll takes up to (-1, 0, 0), and yaw then takes that to (0, 0, 1); the other order would leave
  // it at (-1, 0, 0).
  ExpectNear(host::EulerToQuat({0, 90, 90}) * host::kUp, {0, 0, 1});
}

TEST(Rotation, EulerRoundTripsInZeroTo360) {
  const Vec3 cases[] = {{10, 20, 30}, {-30, 200, 5}, {80, -45, 170}, {0, 0, 0}, {359, 1, 0}};
  for (const Vec3& e : cases) {
    host::Quat q = host::EulerToQuat(e);
    Vec3 back = host::QuatToEuler(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Different angles can name one rotation, and q and -q are the same turn, so the quaternions
    // are compared by the size of their dot product.
    EXPECT_NEAR(std::abs(glm::dot(host::EulerToQuat(back), q)), 1.0f, 1e-5f);
  }
  ExpectNear(host::QuatToEuler(host::EulerToQuat({-30, 200, 5})), {330, 200, 5});
}

TEST(Rotation, LookRotationTurnsForwardTowardsTheTarget) {
  const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0}};
  for (const Vec3& d : dirs) ExpectNear(host::LookRotation(d) * host::kForward, glm::normalize(d));
  ExpectNear(host::LookRotation({1, 0, 0}) * host::kUp, {0, 1, 0});
  EXPECT_EQ(host::LookRotation({0, 0, 0}), host::Quat(1, 0, 0, 0));
}

}  // namespace
