/*
 * Answers active and destroy state by walking from an object up through its parents, so a flag set
 * on one object counts for its whole subtree at once. Live objects report attachments and active
 * changes to the scene, while templates stay silent. The two copy helpers at the end fill an
 * object without notifying the scene.
 */
#include "host/core/game_object.h"

#include "host/core/component.h"
#include "host/core/scene.h"

namespace host {

GameObject::GameObject(Scene& scene, std::string name, bool isTemplate)
    : scene_(&scene), name_(std::move(name)), isTemplate_(isTemplate), node_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  if (isTemplate_) return false;
  for (const Node* n = &node_; n; n = n->parent())
    if (!n->gameObject().activeSelf_) return false;
  return true;
}

bool GameObject::destroyPending() const {
  for (const Node* n = &node_; n; n = n->parent())
    if (n->gameObject().destroyQueued_ || n->gameObject().dying_) return true;
  return false;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!isTemplate_) scene_->RefreshTree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t phases) {
  Component& c = *component;
  c.Bind(*this);
  c.SetFramePhases(phases);
  components_.push_back(std::move(component));
  // Comes last, so the component is already bound and in the list when the scene hears of it.
  if (!isTemplate_) scene_->OnAttached(c);
}

void GameObject::CopySettingsFrom(const GameObject& source) {
  layer_ = source.layer_;
  // Set directly, because SetActive would have the scene refresh a half-built copy.
  activeSelf_ = source.activeSelf_;
  node_.CopyLocalPose(source.node_);
  // Room for what the copy will be given, in one go: copies are made by the thousand at start.
  components_.reserve(source.components_.size());
  node_.children_.reserve(source.node_.children_.size());
}

void GameObject::Adopt(std::unique_ptr<Component> component) {
  component->Bind(*this);
  components_.push_back(std::move(component));
}

}  // namespace host
