// Rigidbody: puts its GameObject under the physics world. A dynamic body moves its node
// (gravity, forces, contacts); a kinematic one follows its node as code moves it and pushes
// dynamic bodies aside. Its shape is made of the solid colliders on its object and below that
// have no nearer Rigidbody; its centre of mass is the node's origin. Velocities are in world
// space, angular ones in radians per second. Settings and velocities may be changed at any
// time, also while the object is inactive; the body keeps them.
#pragma once

#include <memory>

#include "host/core/component.h"
#include "host/math/types.h"

namespace host {

namespace detail {
struct BodyState;
struct WorldState;
}  // namespace detail

enum class ForceMode {
  Force,          ///< a force over the next fixed step (newtons)
  Impulse,        ///< a change of momentum, now
  Acceleration,   ///< like Force, ignoring mass
  VelocityChange  ///< like Impulse, ignoring mass
};

enum class RigidbodyConstraints : unsigned {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

class Rigidbody final : public Component {
 public:
  HOST_COMPONENT(Rigidbody)
  Rigidbody();
  Rigidbody(const Rigidbody& other);  // copies the settings; a copy starts at rest
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  /// A kinematic body follows its node; made dynamic, it starts moving at the next step.
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  Vec3 velocity() const;
  void SetVelocity(const Vec3& velocity);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& radiansPerSecond);

  /// Ignored by kinematic bodies. Frozen axes take nothing.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

  /// A dynamic body at rest that the world has stopped simulating until something touches it.
  bool IsSleeping() const;
  void WakeUp();

 private:
  friend struct detail::WorldState;
  void OnEnable() override;
  void OnDisable() override;
  void SettingsChanged();

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  std::unique_ptr<detail::BodyState> state_;
};

}  // namespace host
