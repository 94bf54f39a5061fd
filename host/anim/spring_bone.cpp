/*
 * Each late step smooth-damps a stored world position towards the rest point the parent carries,
 * caps the gap, then writes it to the node.
 */
#include "host/anim/spring_bone.h"

#include "host/core/node.h"
#include "host/core/time.h"
#include "host/math/motion.h"

namespace host {

void SpringBone::Awake() { rest_ = node().localPosition(); }

Vec3 SpringBone::RestWorldPosition() const {
  const Node* parent = node().parent();
  return parent ? parent->TransformPoint(rest_) : rest_;
}

void SpringBone::OnEnable() {
  world_ = RestWorldPosition();
  velocity_ = Vec3(0.0f);
}

void SpringBone::OnDisable() { node().SetLocalPosition(rest_); }

void SpringBone::LateUpdate() {
  const Vec3 rest = RestWorldPosition();
  world_ = SmoothDamp(world_, rest, velocity_, smoothTime, kInfinity, Time::deltaTime());
  const Vec3 lag = world_ - rest;
  const float length = glm::length(lag);
  const float limit = maxOffset > 0.0f ? maxOffset : 0.0f;
  // A lag of 0.6 with a limit of 0.15 is scaled by 0.25; zero length never gets divided.
  if (length > limit) world_ = rest + lag * (limit / length);
  node().SetPosition(world_);
}

}  // namespace host
