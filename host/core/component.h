// Component: behaviour attached to a GameObject, which owns it. Override the lifecycle steps
// you need; the scene calls them in its frame order. Every concrete component declares
// HOST_COMPONENT(ClassName) so templates can be copied.
//
// The frame loop calls Update, LateUpdate and FixedUpdate only of components whose class
// overrides them, which AddComponent works out from the type it is given; a component costs
// the frame nothing while it is disabled or its object inactive.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "host/core/object.h"
#include "host/core/routine.h"

namespace host {

class GameObject;
class Node;
class Collider;
struct Collision;

namespace detail {
enum FramePhase : std::uint8_t { kUpdatePhase = 1, kLateUpdatePhase = 2, kFixedUpdatePhase = 4, kAllPhases = 7 };
template <class T>
constexpr std::uint8_t FramePhasesOf();
}  // namespace detail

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
  static constexpr std::uint32_t kNone = ~0u;

  GameObject* owner_ = nullptr;
  std::uint64_t order_ = 0;          // place in the scene's creation order, which the frame loop follows
  std::uint32_t startSlot_ = kNone;  // index in the scene's start queue while queued
  std::uint32_t routineCount_ = 0;   // routines it owns that have not ended
  std::uint32_t liveSlot_ = kNone;   // index in the scene's list of live components
  std::uint8_t phases_ = detail::kAllPhases;  // the frame callbacks its class overrides
  std::uint8_t listed_ = 0;                   // the scene's phase lists it is on
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
};

namespace detail {
// &T::Update names the nearest class that declares Update. A name that cannot be taken (not
// accessible here, or overloaded) counts as an override: calling a no-op is merely slower.
template <class T>
constexpr std::uint8_t FramePhasesOf() {
  std::uint8_t phases = 0;
  if constexpr (requires { &T::Update; }) {
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) phases |= kUpdatePhase;
  } else {
    phases |= kUpdatePhase;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) phases |= kLateUpdatePhase;
  } else {
    phases |= kLateUpdatePhase;
  }
  if constexpr (requires { &T::FixedUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) phases |= kFixedUpdatePhase;
  } else {
    phases |= kFixedUpdatePhase;
  }
  return phases;
}
}  // namespace detail

}  // namespace host

#define HOST_COMPONENT(Type)                                                                    \
  std::unique_ptr<::host::Component> Clone() const override { return std::make_unique<Type>(*this); } \
  const char* TypeName() const override { return #Type; }

#include "host/core/game_object.h"

template <class T>
T* host::Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
