/*
 * Plays keyed offsets on nodes through a small state machine. Evaluate takes at most one
 * transition, moves time_ forward in the current state, fires the events passed on the way, then
 * poses the nodes. Transitions depend on parameters, which callers set by the ids StringToHash
 * gives. Track values are offsets from rest poses stored once, at the first Evaluate that finds a
 * state, so states and tracks must be complete by then.
 */
#include "host/anim/animator.h"

#include <cmath>

#include "host/core/game_object.h"
#include "host/core/time.h"
#include "host/math/rotation.h"

namespace host {

// Keys must be sorted by time; outside them the first or last value holds. Between keys 0 at 0 s
// and 10 at 2 s, t = 0.5 gives 2.5. Two keys at one time make a jump: at exactly that time the
// first counts, just after it the second.
Vec3 AnimationTrack::Sample(float t) const {
  if (keys.empty()) return Vec3(0.0f);
  if (t <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& b = keys[i];
    if (t > b.time) continue;
    const Key& a = keys[i - 1];
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * f;
  }
  return keys.back().value;
}

int Animator::StringToHash(std::string_view name) {
  // FNV-1a over the bytes, with unsigned wrap-around; the cast can make the id negative. Two names
  // with the same hash would share one parameter.
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::AddParameter(std::string_view name, AnimatorParameterKind kind, float defaultValue) {
  const int id = StringToHash(name);
  // A name added again is redefined in place, so each id occurs once in the list.
  if (Parameter* p = Find(id)) {
    p->kind = kind;
    p->value = defaultValue;
    return;
  }
  parameters_.push_back(
      {id, kind, kind == AnimatorParameterKind::Float ? defaultValue : (defaultValue != 0.0f ? 1.0f : 0.0f)});
}

int Animator::AddState(AnimatorState state) {
  states_.push_back(std::move(state));
  // The index returned is what a transition's from and to refer to.
  return static_cast<int>(states_.size()) - 1;
}

void Animator::AddTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }

Animator::Parameter* Animator::Find(int id) {
  for (Parameter& p : parameters_)
    if (p.id == id) return &p;
  return nullptr;
}

const Animator::Parameter* Animator::Find(int id) const { return const_cast<Animator*>(this)->Find(id); }

void Animator::SetBool(int id, bool value) {
  // An unknown id or a parameter of another kind is ignored without notice, as in the other
  // setters.
  if (Parameter* p = Find(id); p && p->kind == AnimatorParameterKind::Bool) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(int id) const {
  const Parameter* p = Find(id);
  return p && p->kind != AnimatorParameterKind::Float && p->value != 0.0f;
}
void Animator::SetFloat(int id, float value) {
  if (Parameter* p = Find(id); p && p->kind == AnimatorParameterKind::Float) p->value = value;
}
float Animator::GetFloat(int id) const {
  const Parameter* p = Find(id);
  return p && p->kind == AnimatorParameterKind::Float ? p->value : 0.0f;
}
void Animator::SetTrigger(int id) {
  if (Parameter* p = Find(id); p && p->kind == AnimatorParameterKind::Trigger) p->value = 1.0f;
}
void Animator::ResetTrigger(int id) {
  if (Parameter* p = Find(id); p && p->kind == AnimatorParameterKind::Trigger) p->value = 0.0f;
}

const std::string& Animator::currentStateName() const {
  static const std::string kNone;
  return states_.empty() ? kNone : states_[static_cast<std::size_t>(current_)].name;
}

bool Animator::Holds(const AnimatorCondition& c) const {
  const Parameter* p = Find(c.parameter);
  // An unknown parameter fails every mode, IfFalse included.
  if (!p) return false;
  switch (c.mode) {
    case AnimatorCondition::Mode::IfTrue: return p->value != 0.0f;
    case AnimatorCondition::Mode::IfFalse: return p->value == 0.0f;
    case AnimatorCondition::Mode::Trigger: return p->kind == AnimatorParameterKind::Trigger && p->value != 0.0f;
    case AnimatorCondition::Mode::Greater: return p->value > c.threshold;
    case AnimatorCondition::Mode::Less: return p->value < c.threshold;
  }
  return false;
}

void Animator::TakeTransitions() {
  // One transition a frame at most, in the order they were added.
  for (const AnimatorTransition& t : transitions_) {
    if (t.from != AnimatorTransition::kAnyState && t.from != current_) continue;
    // A transition into the current state is skipped, so one from any state does not restart its
    // own target each frame.
    if (t.to == current_ || t.to < 0 || t.to >= static_cast<int>(states_.size())) continue;
    // A transition without conditions passes this test and is taken at once.
    bool all = true;
    for (const AnimatorCondition& c : t.conditions) all = all && Holds(c);
    if (!all) continue;
    // Only the transition taken uses up its triggers; a trigger that led nowhere stays set for
    // later frames. Clearing comes before Enter so that an entry event can set the same trigger
    // again.
    for (const AnimatorCondition& c : t.conditions)
      if (c.mode == AnimatorCondition::Mode::Trigger) ResetTrigger(c.parameter);
    Enter(t.to);
    return;
  }
}

void Animator::Enter(int state) {
  current_ = state;
  time_ = 0.0f;
  // An event at time 0 fires on entry.
  const AnimationClip& clip = states_[static_cast<std::size_t>(state)].clip;
  for (const AnimationEvent& e : clip.events)
    if (e.time <= 0.0f)
      if (Component* target = e.target.Get(); target && e.call) e.call(*target);
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
  // Events in (from, to]; a looping clip that wrapped passes the end and starts again.
  for (const AnimationEvent& e : clip.events) {
    // The open start keeps an event from firing twice when one frame ends exactly on it and the
    // next begins there.
    if (!(e.time > from && e.time <= to)) continue;
    if (Component* target = e.target.Get(); target && e.call) e.call(*target);
  }
}

void Animator::TakeRestPoses() {
  rests_.clear();
  for (const AnimatorState& s : states_)
    for (const AnimationTrack& t : s.clip.tracks) {
      Rest r;
      // A missing node still gets its slot, marked as not taken, because Pose finds the rests by
      // counting tracks in this same order.
      if (Node* n = t.node.Get()) r = {n->localPosition(), n->localRotation(), true};
      rests_.push_back(r);
    }
}

void Animator::Pose(const AnimatorState& state) {
  // Every animated node goes back to rest first, so what another state moved lets go.
  std::size_t index = 0;
  for (const AnimatorState& s : states_) {
    for (const AnimationTrack& t : s.clip.tracks) {
      const Rest& rest = rests_[index++];
      Node* n = t.node.Get();
      if (!n || !rest.taken) continue;
      if (t.property == AnimationTrack::Property::LocalPosition)
        n->SetLocalPosition(rest.localPosition);
      else
        n->SetLocalRotation(rest.localRotation);
    }
  }
  // Offsets are added to the pose just reset; without that reset an offset of 0.5 would move the
  // node another 0.5 each frame. Several tracks on one node add up.
  for (const AnimationTrack& t : state.clip.tracks) {
    Node* n = t.node.Get();
    if (!n) continue;
    const Vec3 offset = t.Sample(time_);
    if (t.property == AnimationTrack::Property::LocalPosition)
      n->SetLocalPosition(n->localPosition() + offset);
    else
      n->SetLocalRotation(n->localRotation() * EulerToQuat(offset));
  }
}

void Animator::LateUpdate() { Evaluate(Time::deltaTime()); }

void Animator::Evaluate(float dt) {
  if (states_.empty()) return;
  if (!entered_) {
    entered_ = true;
    // Rests are taken before Enter, whose events could already move the nodes.
    TakeRestPoses();
    Enter(current_);
  }
  TakeTransitions();
  const AnimatorState& state = states_[static_cast<std::size_t>(current_)];
  float speed = state.speed;
  // Id 0 means no speed parameter. The parameter is added to the state's speed, not multiplied: 1
  // with a parameter of 0.5 plays at 1.5.
  if (state.speedParameter != 0) speed += GetFloat(state.speedParameter);
  const AnimationClip& clip = state.clip;
  const float length = clip.length > 0.0f ? clip.length : 0.0f;
  const float from = time_;
  float to = time_ + dt * speed;
  if (clip.loop && length > 0.0f && to > length) {
    FireEvents(clip, from, length);
    to = std::fmod(to, length);
    // Starting from -1 lets events at time 0 fire again on each wrap. With length 2, time 1.9 and
    // a step of 0.3, events in (1.9, 2] fire first, then those up to 0.2. A step over several
    // lengths still wraps only once.
    FireEvents(clip, -1.0f, to);
  } else {
    // A clip that does not loop holds its end; from and to are then equal, so its last events do
    // not fire again.
    if (!clip.loop && to > length) to = length;
    FireEvents(clip, from, to);
  }
  time_ = to;
  // An event may have switched state; pose whatever is current now.
  Pose(states_[static_cast<std::size_t>(current_)]);
}

}  // namespace host
