// GameObject: a named thing in the scene with a layer, an active flag, one Node and the
// components it owns. The scene owns GameObjects; everything else names them by Ref.
// A template is a GameObject tree kept outside the play: its components never run.
// Component is only declared here; AddComponent and GetComponent are instantiated where the
// component's own header (and with it component.h) is included.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/core/node.h"
#include "host/core/object.h"

namespace host {

class Component;
class Scene;
namespace detail {
template <class T>
constexpr std::uint8_t FramePhasesOf();  // in component.h
}  // namespace detail

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name, bool isTemplate);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer & 31; }

  Node& node() { return node_; }
  const Node& node() const { return node_; }
  Scene& scene() const { return *scene_; }
  bool isTemplate() const { return isTemplate_; }
  /// Destroy was called on it or on an object above it: it goes at the end of the frame.
  bool destroyPending() const;
  /// Part of the end-of-frame flush under way: its components are leaving the play for good.
  bool dying() const { return dying_; }

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and under active parents (templates never are).
  bool activeInHierarchy() const;
  /// Runs OnEnable/OnDisable of the components below at once; deactivation stops routines.
  void SetActive(bool active);

  /// Adds a component; on a live object it is created (Awake) and, if active, enabled now.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), detail::FramePhasesOf<T>());
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  /// Searches this object, then its children depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy() && !isTemplate_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Node* child : node_.children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy() && !isTemplate_) return;
    GetComponents<T>(out);
    for (Node* child : node_.children()) child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> component, std::uint8_t phases);
  // The scene's bookkeeping, each written only through these.
  std::uint32_t tableSlot() const { return slot_; }
  void SetTableSlot(std::uint32_t slot) { slot_ = slot; }
  void MarkDestroyQueued() { destroyQueued_ = true; }
  void MarkDying() { dying_ = true; }
  /// For a copy under construction: the source's layer, active flag and local pose, and room
  /// for as many components and children as the source has.
  void CopySettingsFrom(const GameObject& source);
  /// For a copy under construction: takes a copied component as it is (no Awake yet).
  void Adopt(std::unique_ptr<Component> component);

  Scene* scene_;
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool isTemplate_;
  bool destroyQueued_ = false;  // Destroy was called on this object itself
  bool dying_ = false;          // part of the end-of-frame flush under way
  std::uint32_t slot_ = 0;      // index in the scene's object table
  Node node_;
  // After the node: components go first when the object is torn down, and may still reach it.
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace host
