// Animator: a small state machine of procedural clips. Parameters (bool, float, trigger) are
// addressed by ids made from their names with StringToHash. The graph is states, each playing
// one clip, and transitions between them on parameter conditions; a clip moves nodes by
// keyframed offsets from their rest pose and fires events at set times into bound methods.
// While enabled on an active object it evaluates once per frame, in the late step, so what
// game code set in this frame's update shows in the same frame.
//
// Transitions are instant (no blending). A trigger stays set until a transition consumes it.
// Setting a parameter that the graph does not declare does nothing, as the game expects of a
// parameter name that a character's animator lacks. The owner object owns the animator;
// nodes and event targets are named by Ref, so a copied tree animates its own copies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/ref.h"
#include "host/math/types.h"

namespace host {

enum class AnimatorParameterKind : std::uint8_t { Bool, Float, Trigger };

/// One animated node: keys of an offset added to the node's rest pose, eased linearly.
struct AnimationTrack {
  enum class Property : std::uint8_t { LocalPosition, LocalEulerAngles };
  struct Key {
    float time = 0.0f;  ///< seconds into the clip
    Vec3 value{0.0f};   ///< offset from the rest pose (position units or degrees)
  };

  Ref<Node> node;
  Property property = Property::LocalPosition;
  std::vector<Key> keys;  ///< in time order

  /// The offset at a time into the clip: held before the first key and after the last.
  Vec3 Sample(float time) const;
};

/// A method bound to a component, called when the clip passes `time`.
struct AnimationEvent {
  float time = 0.0f;
  Ref<Component> target;
  void (*call)(Component&) = nullptr;

  template <auto Method, class T>
  static AnimationEvent Bind(float time, T& target) {
    return {time, Ref<Component>(static_cast<Component*>(&target)),
            [](Component& c) { (static_cast<T&>(c).*Method)(); }};
  }
};

struct AnimationClip {
  float length = 1.0f;  ///< seconds
  bool loop = true;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;
  /// A float parameter added to the speed (0: none); what a "faster with every upgrade" wants.
  int speedParameter = 0;
};

struct AnimatorCondition {
  enum class Mode : std::uint8_t { IfTrue, IfFalse, Trigger, Greater, Less };
  int parameter = 0;
  Mode mode = Mode::IfTrue;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  ///< a state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;  ///< all must hold
};

class Animator final : public Component {
 public:
  HOST_COMPONENT(Animator)

  /// The id of a parameter name (FNV-1a); the same name gives the same id in every run.
  static int StringToHash(std::string_view name);

  // Building the graph (before play; adding allocates).
  void AddParameter(std::string_view name, AnimatorParameterKind kind, float defaultValue = 0.0f);
  /// Adds a state and returns its index; the first state added is the entry state.
  int AddState(AnimatorState state);
  void AddTransition(AnimatorTransition transition);

  // Parameters; unknown ids and mismatched kinds are ignored, and read as false or 0.
  void SetBool(int id, bool value);
  bool GetBool(int id) const;
  void SetFloat(int id, float value);
  float GetFloat(int id) const;
  void SetTrigger(int id);
  void ResetTrigger(int id);
  bool HasParameter(int id) const { return Find(id) != nullptr; }

  /// Index of the state playing, or -1 with no states.
  int currentState() const { return states_.empty() ? -1 : current_; }
  const std::string& currentStateName() const;
  /// Seconds into the current state's clip (wrapped for a looping clip).
  float stateTime() const { return time_; }
  const std::vector<AnimatorState>& states() const { return states_; }

  /// Advances the graph by dt as a frame would (the late step calls it with the frame time).
  void Evaluate(float dt);

 private:
  struct Parameter {
    int id = 0;
    AnimatorParameterKind kind = AnimatorParameterKind::Bool;
    float value = 0.0f;
  };
  struct Rest {
    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool taken = false;
  };

  void LateUpdate() override;

  Parameter* Find(int id);
  const Parameter* Find(int id) const;
  bool Holds(const AnimatorCondition& condition) const;
  void TakeTransitions();
  void Enter(int state);
  void FireEvents(const AnimationClip& clip, float from, float to);
  void Pose(const AnimatorState& state);
  void TakeRestPoses();

  std::vector<Parameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<Rest> rests_;  // one per track, states in order; taken at the first evaluation
  int current_ = 0;
  float time_ = 0.0f;
  bool entered_ = false;
};

}  // namespace host
