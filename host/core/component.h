// Component: behaviour attached to a GameObject, which owns it. Override the lifecycle steps
// you need; the scene calls them in its frame order. Every concrete component declares
// HOST_COMPONENT(ClassName) so templates can be copied.
//
// The frame loop calls Update, LateUpdate and FixedUpdate only of components whose class
// overrides them, which AddComponent works out from the type it is given; a component costs
// the frame nothing while it is disabled or its object inactive.
//
// A component holds its own switch, its owner and whether it is in play (set by the scene, and
// read by the frame passes without a look-up); the scene keeps the rest of its lifecycle state
// (awoken, started, its place in the frame order) in a record of its own, which the component
// names by index. This header declares GameObject only: code that reaches the owner's
// members, or calls GetComponent, includes host/core/game_object.h.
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
class ComponentLifecycle;
// Names U in a way that depends on T, so a template may use a type that is complete only
// where the template is instantiated.
template <class T, class U>
struct DependentOn {
  using type = U;
};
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

  /// The first component of type T on the same object (callers include game_object.h).
  template <class T>
  T* GetComponent() const {
    const typename detail::DependentOn<T, GameObject>::type* owner = owner_;
    return owner->template GetComponent<T>();
  }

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

  /// The host's own components that the scene's physics looks for on every moved node, and
  /// those the renderer draws: a tag read there in place of a cast. The drawn kinds come last;
  /// the scene keeps those in play on a list of their own for the renderer.
  enum class HostKind : std::uint8_t {
    Other,
    Collider,
    Rigidbody,
    Renderer,  // a mesh renderer of either kind
    SpriteRenderer,
    LineRenderer,
    TrailRenderer,
    ParticleSystem,
    Camera,
    Light,
    Joystick,
  };
  HostKind hostKind() const { return hostKind_; }
  bool drawn() const { return hostKind_ >= HostKind::Renderer; }

 protected:
  explicit Component(HostKind kind) : hostKind_(kind) {}

 private:
  friend class GameObject;
  friend class detail::ComponentLifecycle;
  // Set once, when the component joins its object.
  void Bind(GameObject& owner) { owner_ = &owner; }
  void SetFramePhases(std::uint8_t phases) { phases_ = phases; }
  std::uint8_t phases() const { return phases_; }
  // The index of its record in the scene's lifecycle, while it is in the live scene.
  std::uint32_t record() const { return record_; }
  void SetRecord(std::uint32_t record) { record_ = record; }

  GameObject* owner_ = nullptr;
  std::uint32_t record_ = ~0u;
  std::uint8_t phases_ = detail::kAllPhases;  // the frame callbacks its class overrides
  HostKind hostKind_ = HostKind::Other;
  bool enabled_ = true;
  bool live_ = false;  // OnEnable ran and OnDisable has not; a copy starts out of play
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

#define HOST_COMPONENT(Type)                                                                          \
  std::unique_ptr<::host::Component> Clone() const override { return std::make_unique<Type>(*this); } \
  const char* TypeName() const override { return #Type; }
