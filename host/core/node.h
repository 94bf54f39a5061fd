// Node: the transform of one GameObject (local position, rotation, scale) and its place in
// the tree. Owned by its GameObject; parent and children are plain links that the tree keeps
// valid, because a node never outlives its object and destruction unlinks it first.
//
// The world pose is cached: a change marks the node and its subtree stale (stopping where the
// subtree is stale already), and a read recomputes only what is stale, parents first, so a
// read of a clean node is a load. A node may be watched (physics follows the nodes of its
// bodies and colliders): a watched node that goes stale, or starts being watched, is put on its
// scene's moved list, once until the list is taken.
#pragma once

#include <cstdint>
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
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Moved();
  }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Moved();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Moved();
  }
  Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) {
    localRotation_ = EulerToQuat(e);
    Moved();
  }

  Vec3 position() const { return Pose().position; }
  void SetPosition(const Vec3& worldPosition);
  Quat rotation() const { return Pose().rotation; }
  void SetRotation(const Quat& worldRotation);
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(EulerToQuat(e)); }
  /// The world scale, ignoring shear.
  Vec3 lossyScale() const { return Pose().scale; }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 right() const { return rotation() * kRight; }

  /// Turns +Z towards a world point.
  void LookAt(const Vec3& worldPoint, const Vec3& worldUp = kUp);
  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * EulerToQuat(eulerDegrees)); }

  Mat4 localToWorldMatrix() const { return Matrix(); }
  Mat4 worldToLocalMatrix() const { return Inverse(); }
  Vec3 TransformPoint(const Vec3& local) const { return Vec3(Matrix() * Vec4(local, 1.0f)); }
  Vec3 InverseTransformPoint(const Vec3& world) const { return Vec3(Inverse() * Vec4(world, 1.0f)); }
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }

  /// Watching: while the count is above zero, the node goes on its scene's moved list when its
  /// world pose changes (see Scene::TakeMovedNodes).
  void AddWatch();
  void RemoveWatch() { --watchers_; }

 private:
  friend class GameObject;
  friend class Scene;

  struct WorldPose {
    Vec3 position{0.0f};
    Vec3 scale{1.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  // What of the cache is stale; everything is after a change.
  enum Stale : std::uint8_t { kPose = 1, kMatrix = 2, kInverse = 4, kAll = 7 };

  const WorldPose& Pose() const {
    if (stale_ & kPose) RefreshPose();
    return pose_;
  }
  const Mat4& Matrix() const {
    if (stale_ & kMatrix) RefreshMatrix();
    return matrix_;
  }
  const Mat4& Inverse() const {
    if (stale_ & kInverse) RefreshInverse();
    return inverse_;
  }
  void RefreshPose() const;
  void RefreshMatrix() const;
  void RefreshInverse() const;

  // A wholly stale node has a wholly stale subtree, so marking can stop there.
  void Moved() {
    if (stale_ != kAll) MarkSubtree();
  }
  void MarkSubtree();
  void Queue();
  // Tree links alone, for SetParent and the scene's own building and tearing down.
  void Link(Node* parent);
  void Unlink();
  /// The parent is being freed: this node becomes a root, leaving the parent's list as it is.
  void Orphan() {
    parent_ = nullptr;
    Moved();
  }
  /// For a copy under construction: the source's local pose, bit for bit.
  void CopyLocalPose(const Node& source) {
    localPosition_ = source.localPosition_;
    localRotation_ = source.localRotation_;
    localScale_ = source.localScale_;
  }
  // The scene's moved list: TakeMovedNodes reads the pose and takes the node off the list.
  void LeaveMovedList() {
    queued_ = false;
    (void)Pose();  // read now, so a later change marks it again however its ancestors stand
  }
  bool watched() const { return watchers_ > 0; }

  GameObject* owner_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};

  mutable WorldPose pose_;
  mutable Mat4 matrix_{1.0f};
  mutable Mat4 inverse_{1.0f};
  mutable std::uint8_t stale_ = kAll;
  bool queued_ = false;  // on the scene's moved list
  std::uint16_t watchers_ = 0;
};

}  // namespace host
