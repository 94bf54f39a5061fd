// Routines: deferred work written as C++20 coroutines. A member function returns
// host::Routine and may co_await WaitSeconds(t), NextFrame() or EndOfFrame(). The scene's
// scheduler owns every running routine; a RoutineHandle names one weakly. A routine ends when
// it returns, when stopped by its handle, when its owner is deactivated or destroyed, and is
// never resumed after.
#pragma once

#include "host/core/coroutine.h"
#include <cstdint>
#include <exception>
#include <utility>

namespace host {

enum class RoutineWait : std::uint8_t { None, NextFrame, Seconds, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    float seconds = 0.0f;
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {
template <RoutineWait Kind>
struct WaitAwaiter {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Kind;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes once this many seconds of scaled game time have passed (in a later frame).
inline detail::WaitAwaiter<RoutineWait::Seconds> WaitSeconds(float seconds) { return {seconds}; }
/// Resumes in the next frame, after Update. In a dispatcher routine: the next pass.
inline detail::WaitAwaiter<RoutineWait::NextFrame> NextFrame() { return {}; }
/// Resumes at the end of the current frame, after drawing.
inline detail::WaitAwaiter<RoutineWait::EndOfFrame> EndOfFrame() { return {}; }

/// Weak name of a running routine; stale once the routine has ended.
struct RoutineHandle {
  std::uint64_t id = 0;
  bool IsNull() const { return id == 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace host
