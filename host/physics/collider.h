// Colliders: the shapes a GameObject takes part in physics with. A collider is in its scene's
// world while it is enabled on an active object. A solid one joins the nearest Rigidbody on
// its object or above and moves with it; without one it stands where its node is, following
// the node whenever code moves it. Trigger volumes never push: they report what overlaps them.
// The shape follows the node's lossy scale; changes to centre, size or trigger flag take
// effect at the next fixed step.
//
// Callbacks (OnTriggerEnter/Exit, OnCollisionEnter) go to every component of the collider's
// own object, enabled or not, as long as the object stays active and is not being destroyed.
#pragma once

#include <memory>

#include "host/core/component.h"
#include "host/math/types.h"

namespace host {

class Rigidbody;
namespace detail {
struct ColliderState;
struct WorldState;
}  // namespace detail

/// What OnCollisionEnter receives: the other side of a new contact between solid colliders.
/// Pointers are good for the length of the call.
struct Collision {
  Collider* collider = nullptr;      ///< the other collider
  GameObject* gameObject = nullptr;  ///< the other collider's object
  Rigidbody* rigidbody = nullptr;    ///< the body the other collider moves with, if any
  Vec3 point{0.0f};                  ///< a point of the first contact
  Vec3 normal{0.0f};                 ///< unit, from the other collider towards this one
  Vec3 relativeVelocity{0.0f};       ///< the other's velocity minus this one's, before the step
};

class Collider : public Component {
 public:
  ~Collider() override;

  /// Centre of the shape in the node's own space (scaled with the node).
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center) {
    center_ = center;
    SettingsChanged();
  }
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    SettingsChanged();
  }

  /// The body this collider moves with; null for a standing collider or one out of the world.
  Rigidbody* attachedRigidbody() const;

 protected:
  enum class Shape { Box, Sphere, Capsule };
  explicit Collider(Shape shape);
  Collider(const Collider& other);  // copies the settings, not the world's state

  /// World-unit dimensions for a node scale: box half extents, sphere (radius, 0, 0),
  /// capsule (radius, total height, 0).
  virtual Vec3 Dimensions(const Vec3& lossyScale) const = 0;
  /// Says the world must look at the shape again in the next step.
  void SettingsChanged();

 private:
  friend struct detail::WorldState;
  void OnEnable() override;
  void OnDisable() override;

  Shape shape_;
  Vec3 center_{0.0f};
  bool isTrigger_ = false;
  std::unique_ptr<detail::ColliderState> state_;
};

class BoxCollider final : public Collider {
 public:
  HOST_COMPONENT(BoxCollider)
  BoxCollider() : Collider(Shape::Box) {}

  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& size) {
    size_ = size;
    SettingsChanged();
  }

 private:
  Vec3 Dimensions(const Vec3& scale) const override { return glm::abs(size_ * scale) * 0.5f; }
  Vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
 public:
  HOST_COMPONENT(SphereCollider)
  SphereCollider() : Collider(Shape::Sphere) {}

  float radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    SettingsChanged();
  }

 private:
  Vec3 Dimensions(const Vec3& scale) const override {
    Vec3 s = glm::abs(scale);
    return {radius_ * glm::max(s.x, glm::max(s.y, s.z)), 0.0f, 0.0f};
  }
  float radius_ = 0.5f;
};

/// A capsule standing along the node's Y axis; height includes both caps.
class CapsuleCollider final : public Collider {
 public:
  HOST_COMPONENT(CapsuleCollider)
  CapsuleCollider() : Collider(Shape::Capsule) {}

  float radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    SettingsChanged();
  }
  float height() const { return height_; }
  void SetHeight(float height) {
    height_ = height;
    SettingsChanged();
  }

 private:
  Vec3 Dimensions(const Vec3& scale) const override {
    Vec3 s = glm::abs(scale);
    return {radius_ * glm::max(s.x, s.z), height_ * s.y, 0.0f};
  }
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace host
