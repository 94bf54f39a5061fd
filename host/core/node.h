// Node: the transform of one GameObject (local position, rotation, scale) and its place in
// the tree. Owned by its GameObject; parent and children are plain links that the tree keeps
// valid, because a node never outlives its object and destruction unlinks it first.
#pragma once

#include <vector>

#include "host/core/object.h"
#include "host/math/rotation.h"
#include "host/math/types.h"

namespace host {

class GameObject;

class Node : public Object {
 public:
  explicit Node(GameObject& owner) : owner_(&owner) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Node* parent() const { return parent_; }
  const std::vector<Node*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Node* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  bool IsChildOf(const Node& ancestor) const;

  /// Re-parents; with worldPositionStays the world pose is kept, else the local one.
  void SetParent(Node* parent, bool worldPositionStays = true);

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
  void SetLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
  void SetLocalScale(const Vec3& s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) { localRotation_ = EulerToQuat(e); }

  Vec3 position() const;
  void SetPosition(const Vec3& worldPosition);
  Quat rotation() const;
  void SetRotation(const Quat& worldRotation);
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(EulerToQuat(e)); }
  /// The world scale, ignoring shear.
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 right() const { return rotation() * kRight; }

  /// Turns +Z towards a world point.
  void LookAt(const Vec3& worldPoint, const Vec3& worldUp = kUp);
  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * EulerToQuat(eulerDegrees)); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vec3 TransformPoint(const Vec3& local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1.0f)); }
  Vec3 InverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f)); }
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }

 private:
  friend class GameObject;
  friend class Scene;
  void Unlink();

  GameObject* owner_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
};

}  // namespace host
