/*
 * Moves a point towards a target one step at a time, either as a damped spring or in a straight
 * line.
 */
#include "host/math/motion.h"

#include <cmath>

namespace host {

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  const float time = std::fmax(1e-4f, smoothTime);
  const float omega = 2.0f / time;

  Vec3 change = current - target;
  const float maxChange = std::fmax(0.0f, maxSpeed) * time;
  const float length = glm::length(change);
  // maxChange is never negative, so length is above zero whenever this divides.
  if (length > maxChange) change *= maxChange / length;  // false for an infinite limit
  const Vec3 goal = current - change;

  const float decay = std::exp(-omega * deltaTime);
  // Needs the old velocity, so it comes before the update below.
  const Vec3 k = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * k) * decay;
  return goal + (change + k) * decay;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
  const Vec3 toTarget = target - current;
  const float distance = glm::length(toTarget);
  // The zero test matters for a negative step, which would otherwise divide by zero.
  if (distance == 0.0f || distance <= maxDistanceDelta) return target;
  return current + toTarget * (maxDistanceDelta / distance);
}

}  // namespace host
