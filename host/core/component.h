// Component: behaviour attached to a GameObject, which owns it. Override the lifecycle steps
// you need; the scene calls them in its frame order. Every concrete component declares
// HOST_COMPONENT(ClassName) so templates can be copied.
#pragma once

#include <memory>

#include "host/core/object.h"
#include "host/core/routine.h"

namespace host {

class GameObject;
class Node;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Node& node() const;

  /// The component's own switch; a disabled component gets no frame callbacks.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, on an object active in the scene, and not destroyed.
  bool isActiveAndEnabled() const;

  /// Starts a routine owned by this component: it runs now up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual const char* TypeName() const = 0;

  // Lifecycle steps, called by the host only.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(Collision&) {}
  virtual void OnParticleSystemStopped() {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;          // OnEnable ran and OnDisable has not
  bool startQueued_ = false;
};

}  // namespace host

#define HOST_COMPONENT(Type)                                                                    \
  std::unique_ptr<::host::Component> Clone() const override { return std::make_unique<Type>(*this); } \
  const char* TypeName() const override { return #Type; }

#include "host/core/game_object.h"

template <class T>
T* host::Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
