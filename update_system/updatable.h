// The updatable interfaces: what an object implements to be driven by the frame dispatch
// (UpdateSystem, TickUpdateSystem). The dispatch never owns an implementer; the scene does.
// The interfaces derive virtually from IAnyUpdatable, so one class may implement several and
// still convert to IAnyUpdatable unambiguously.
#pragma once

#include <cstdint>

namespace UpdateSys {

namespace detail {
struct WatchMarks;  // destroy_watch.cpp
}  // namespace detail

/// Marks anything the dispatch can drive.
class IAnyUpdatable {
 protected:
  IAnyUpdatable() = default;
  // A copy is an object the dispatch has not seen yet; an assignment keeps what it knows.
  IAnyUpdatable(const IAnyUpdatable&) {}
  IAnyUpdatable& operator=(const IAnyUpdatable&) { return *this; }
  virtual ~IAnyUpdatable() = default;  // polymorphic, so the dispatch can test which phases apply

 private:
  friend struct detail::WatchMarks;
  // The interfaces of this object the destroy watch has recorded, one bit each, so a
  // registration after the first needs no lookup.
  std::uint8_t watchedAs_ = 0;
};

/// Called once per frame in the update phase.
class IUpdatable : public virtual IAnyUpdatable {
 public:
  virtual void OnSystemUpdate(float deltaTime) = 0;
};

/// Called once per frame, right after the update phase, with the same delta.
class ISecondUpdatable : public virtual IAnyUpdatable {
 public:
  virtual void OnSystemSecondUpdate(float deltaTime) = 0;
};

/// Called once per fixed physics step.
class IFixedUpdatable : public virtual IAnyUpdatable {
 public:
  virtual void OnSystemFixedUpdate(float deltaTime) = 0;
};

/// Called once per frame after the host's update phase.
class ILateUpdatable : public virtual IAnyUpdatable {
 public:
  virtual void OnSystemLateUpdate(float deltaTime) = 0;
};

/// Called every so often by TickUpdateSystem. The object owns its countdown and gives it its
/// starting value; the dispatch reads and rewrites it each frame. Getter and setter share the
/// name, as a property would. The countdown is a plain field rather than virtual, so an object
/// that is not due costs the dispatch a load and a store, not two calls.
class ITickUpdatable : public virtual IAnyUpdatable {
 public:
  /// Seconds left before the next tick.
  float TimeBeforeTickUpdate() const { return timeBeforeTickUpdate_; }
  void TimeBeforeTickUpdate(float seconds) { timeBeforeTickUpdate_ = seconds; }
  /// Seconds between ticks; read after each tick, and it may fail.
  virtual float UpdateTickRate() const = 0;
  virtual void OnSystemTickUpdate(float dt) = 0;

 private:
  float timeBeforeTickUpdate_ = 0.0f;
};

/// Declared for completeness only: nothing drives it.
class ISecondFixedUpdatable {
 public:
  virtual void OnSystemSecondFixedUpdate(float deltaTime) = 0;

 protected:
  virtual ~ISecondFixedUpdatable() = default;
};

}  // namespace UpdateSys
