/*
 * Keeps the tree links, the cached world values and the scene's list of moved nodes in step. Each
 * change of pose or parent marks the subtree stale, and marking also queues watched nodes. Reads
 * go the other way: a stale value is rebuilt from the parent's, which refreshes itself first.
 * World setters convert into the parent's space and store only local values.
 */
#include "host/core/node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "host/core/game_object.h"
#include "host/core/scene.h"

namespace host {

bool Node::IsChildOf(const Node& ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == &ancestor) return true;
  return false;
}

void Node::Queue() {
  if (queued_ || owner_->isTemplate()) return;
  queued_ = true;
  owner_->scene().NoteMoved(*this);
}

void Node::MarkSubtree() {
  stale_ = kAll;
  if (watchers_ > 0) Queue();
  // Goes through Moved, so a child that is already wholly stale ends the descent there.
  for (Node* child : children_) child->Moved();
}

void Node::AddWatch() {
  ++watchers_;
  // Queued even though nothing moved, so the new watcher gets a first pose.
  Queue();
}

void Node::Link(Node* parent) {
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Moved();
}

void Node::Unlink() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  Moved();
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf counts the node itself, so a node cannot become its own parent either.
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // Read before unlinking, since these values depend on the old parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  Unlink();
  Link(parent);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // World scale 2 under a parent of scale 4 gives local 0.5; the floor avoids dividing by zero.
    localScale_ = worldScale / glm::max(parentScale, Vec3(1e-6f));
    Moved();
  }
  // Under an inactive parent an object is out of play, and back in under an active one.
  if (!owner_->isTemplate()) owner_->scene().RefreshTree(*owner_);
}

void Node::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Moved();
}

void Node::SetRotation(const Quat& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Moved();
}

void Node::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  Vec3 dir = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

// Each value is composed exactly as an uncached walk up the tree would compose it.
void Node::RefreshPose() const {
  if (parent_) {
    const WorldPose& up = parent_->Pose();
    // Uses the parent's full matrix, while the scale below is a plain product per axis.
    pose_.position = parent_->TransformPoint(localPosition_);
    pose_.rotation = up.rotation * localRotation_;
    pose_.scale = up.scale * localScale_;
  } else {
    pose_.position = localPosition_;
    pose_.rotation = localRotation_;
    pose_.scale = localScale_;
  }
  stale_ &= ~kPose;
}

void Node::RefreshMatrix() const {
  const Mat4 local =
      glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
  matrix_ = parent_ ? parent_->Matrix() * local : local;
  stale_ &= ~kMatrix;
}

void Node::RefreshInverse() const {
  inverse_ = glm::inverse(Matrix());
  stale_ &= ~kInverse;
}

}  // namespace host
