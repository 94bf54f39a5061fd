// PhysicsWorld: the physics of one Scene, with gravity -9.81 along y. Attach installs it as the
// scene's physics step, and the scene's hook owns it from then on: it lives as long as the
// scene (or until the hook is replaced). Attach it before making objects with colliders, or
// at any time after: those already enabled join at its first step.
//
// Each fixed step: colliders and bodies switched on since the last step join; kinematic bodies
// and standing colliders take their nodes' poses; Bullet advances exactly one step; dynamic
// bodies write their poses back into their nodes; then trigger enter/leave (from the change in
// touching pairs) and collision enter (new contacts between solid colliders) are delivered, in
// order of the two colliders' ids, each to both sides: the lower id first, except that a
// solid collider hears of a volume before the volume does. Switching a collider off
// (disabled, inactive, destroyed) forgets its pairs: no leave is sent for them, and switched
// on again inside a volume it enters anew. Nothing in here calls a component from inside Bullet.
// A step costs what moves: the world follows its nodes through the scene's moved list, the
// bodies Bullet moved through their motion states, and contacts only of the pairs Bullet looked
// at; pairs whose two sides slept through the step stand as they were. A collider or body
// leaving the world costs what it touches: its pairs are found among what its bounds meet.
#pragma once

#include <memory>

namespace host {

class Scene;
namespace detail {
struct WorldState;
WorldState* FindWorld(const Scene& scene);
}  // namespace detail

class PhysicsWorld {
 public:
  /// The scene's world, made and installed on the first call.
  static PhysicsWorld& Attach(Scene& scene);
  /// The scene's world, or null if none was attached.
  static PhysicsWorld* Of(const Scene& scene);

  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One fixed step and its callbacks; the scene calls it.
  void Step(float fixedDeltaTime);

 private:
  friend detail::WorldState* detail::FindWorld(const Scene& scene);
  explicit PhysicsWorld(Scene& scene);
  std::unique_ptr<detail::WorldState> state_;
};

}  // namespace host
