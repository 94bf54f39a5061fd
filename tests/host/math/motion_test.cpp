#include <gtest/gtest.h>

#include <cmath>

#include "host/math/motion.h"
#include "host/math/rotation.h"

namespace {

using host::Quat;
using host::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(glm::length(a - b), 0.0f, tolerance) << a.x << "," << a.y << "," << a.z;
}

// Steps a smooth-damp from `from` towards a still `to` for `seconds` in frames of `frame`.
Vec3 Ease(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float frame, float seconds) {
  const int frames = static_cast<int>(std::lround(seconds / frame));
  for (int i = 0; i < frames; ++i) from = host::SmoothDamp(from, to, velocity, smoothTime, host::kInfinity, frame);
  return from;
}

TEST(SmoothDamp, FollowsTheCriticallyDampedSpringAtAnyFrameRate) {
  // A critically damped spring x'' = -w^2 x - 2w x' let go at rest at distance 1 from its goal
  // is at 1 - (1 + w t) e^(-w t) after t; w = 2 / smoothTime.
  const float smoothTime = 0.5f;
  for (float frame : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 240.0f, 1.0f / 3.0f}) {
    SCOPED_TRACE(frame);
    for (float t : {1.0f, 2.0f}) {
      Vec3 velocity(0.0f);
      const Vec3 x = Ease(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), velocity, smoothTime, frame, t);
      const float w = 2.0f / smoothTime;
      EXPECT_NEAR(x.x, 1.0f - (1.0f + w * t) * std::exp(-w * t), 1e-5f);
      EXPECT_NEAR(velocity.x, w * w * t * std::exp(-w * t), 1e-4f);
    }
  }
}

TEST(SmoothDamp, ApproachesFromRestWithoutOvershootAndKeepsItsVelocity) {
  Vec3 velocity(0.0f), x(0.0f);
  const Vec3 goal(10.0f, -5.0f, 2.0f);
  float lastDistance = glm::length(goal);
  for (int i = 0; i < 120; ++i) {
    x = host::SmoothDamp(x, goal, velocity, 0.2f, host::kInfinity, 1.0f / 60.0f);
    const float distance = glm::length(goal - x);
    EXPECT_LE(distance, lastDistance) << "frame " << i;
    EXPECT_GT(glm::dot(goal - x, goal), 0.0f) << "crossed the goal at frame " << i;
    lastDistance = distance;
  }
  EXPECT_LT(lastDistance, 1e-3f);

  // The kept velocity carries a moving value past a goal it reaches: the spring has inertia.
  velocity = Vec3(50.0f, 0.0f, 0.0f);
  x = host::SmoothDamp(Vec3(0.0f), Vec3(0.0f), velocity, 0.2f, host::kInfinity, 1.0f / 60.0f);
  EXPECT_GT(x.x, 0.0f);
}

TEST(SmoothDamp, MaximumSpeedBoundsEachStep) {
  Vec3 velocity(0.0f), x(0.0f);
  const float frame = 1.0f / 60.0f, maxSpeed = 2.0f;
  for (int i = 0; i < 300; ++i) {
    const Vec3 next = host::SmoothDamp(x, Vec3(100.0f, 0.0f, 0.0f), velocity, 0.3f, maxSpeed, frame);
    EXPECT_LE(glm::length(next - x), maxSpeed * frame + 1e-6f) << "frame " << i;
    x = next;
  }
  EXPECT_GT(x.x, 5.0f) << "still moving towards the goal";
}

TEST(SmoothDamp, EdgeArguments) {
  Vec3 velocity(1.0f, 2.0f, 3.0f);
  // No time passes: nothing changes, not even the velocity.
  EXPECT_EQ(host::SmoothDamp(Vec3(1.0f), Vec3(5.0f), velocity, 0.2f, host::kInfinity, 0.0f), Vec3(1.0f));
  EXPECT_EQ(host::SmoothDamp(Vec3(1.0f), Vec3(5.0f), velocity, 0.2f, host::kInfinity, -1.0f), Vec3(1.0f));
  EXPECT_EQ(velocity, Vec3(1.0f, 2.0f, 3.0f));
  // A smooth time of 0 arrives within the frame instead of dividing by zero.
  velocity = Vec3(0.0f);
  ExpectNear(host::SmoothDamp(Vec3(0.0f), Vec3(3.0f), velocity, 0.0f, host::kInfinity, 1.0f / 60.0f), Vec3(3.0f));
  // A maximum speed of 0 lets the goal pull nothing.
  velocity = Vec3(0.0f);
  EXPECT_EQ(host::SmoothDamp(Vec3(0.0f), Vec3(3.0f), velocity, 0.2f, 0.0f, 1.0f / 60.0f), Vec3(0.0f));
}

TEST(MoveTowards, StepsAndLandsExactly) {
  struct Case {
    Vec3 from, to;
    float step;
    Vec3 expected;
  } cases[] = {
      {{0, 0, 0}, {10, 0, 0}, 3.0f, {3, 0, 0}},   {{0, 0, 0}, {0, 3, 4}, 5.0f, {0, 3, 4}},  // exactly the distance
      {{0, 0, 0}, {0, 3, 4}, 50.0f, {0, 3, 4}},                                             // no overshoot
      {{1, 1, 1}, {1, 1, 1}, 2.0f, {1, 1, 1}},                                              // already there
      {{0, 0, 0}, {10, 0, 0}, -2.0f, {-2, 0, 0}},  // a negative step moves away
      {{0, 0, 0}, {10, 0, 0}, 0.0f, {0, 0, 0}},
  };
  for (const Case& c : cases) ExpectNear(host::MoveTowards(c.from, c.to, c.step), c.expected);
  EXPECT_EQ(host::MoveTowards({0, 0, 0}, {0, 3, 4}, 5.0f), Vec3(0, 3, 4)) << "lands on the target exactly";
}

TEST(Slerp, TurnsAlongTheShorterArcAtAConstantRate) {
  const Quat a = host::EulerToQuat({0, 0, 0});
  const Quat b = host::EulerToQuat({0, 90, 0});
  ExpectNear(host::Slerp(a, b, 0.0f) * host::kForward, a * host::kForward);
  ExpectNear(host::Slerp(a, b, 1.0f) * host::kForward, b * host::kForward);
  for (float t : {0.25f, 0.5f, 0.75f})
    ExpectNear(host::Slerp(a, b, t) * host::kForward, host::EulerToQuat({0, 90 * t, 0}) * host::kForward);
  // -b is the same rotation; the turn still takes the short way.
  ExpectNear(host::Slerp(a, -b, 0.5f) * host::kForward, host::EulerToQuat({0, 45, 0}) * host::kForward);
  // From 10 to 350 degrees of yaw the short way goes through 0.
  ExpectNear(host::Slerp(host::EulerToQuat({0, 10, 0}), host::EulerToQuat({0, 350, 0}), 0.5f) * host::kForward,
             host::kForward);
  // t is clamped.
  ExpectNear(host::Slerp(a, b, 2.0f) * host::kForward, b * host::kForward);
  ExpectNear(host::Slerp(a, b, -1.0f) * host::kForward, a * host::kForward);
  // Nearly equal rotations stay unit length.
  const Quat near = host::Slerp(a, host::EulerToQuat({0, 0.01f, 0}), 0.5f);
  EXPECT_NEAR(glm::length(near), 1.0f, 1e-6f);
}

}  // namespace
