// The few steps every level thing's builder takes: an object made under a parent at a place
// or standing at its place and yaw. The scene owns what they make.
#pragma once

#include <string>

#include "host/core/game_object.h"
#include "host/core/node.h"
#include "host/core/scene.h"
#include "host/math/types.h"

namespace content::detail {

/// A new object under parent, at `at` in the parent's space.
inline host::GameObject& Child(host::Scene& scene, host::GameObject& parent, std::string name, const host::Vec3& at) {
  host::GameObject& object = scene.CreateObject(std::move(name), &parent.node());
  object.node().SetLocalPosition(at);
  return object;
}

/// A thing of the level standing at its place, turned `yaw` degrees about Y.
inline host::GameObject& Place(host::Scene& scene, host::GameObject& root, std::string name, const host::Vec3& at,
                               float yaw = 0.0f) {
  host::GameObject& object = Child(scene, root, std::move(name), at);
  object.node().SetLocalEulerAngles(host::Vec3(0.0f, yaw, 0.0f));
  return object;
}

}  // namespace content::detail
