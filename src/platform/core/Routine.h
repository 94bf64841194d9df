// Waiting routines: a component's timed sequence written as one coroutine,
// with `co_await` where the waits are.
//
//   eng::Routine Countdown() {
//     for (int i = 3; i > 0; --i) co_await eng::WaitRealSeconds(1);
//   }
//
// A routine runs up to its first wait when it is started, then is resumed by
// the scheduler after every frame's per-frame steps once its wait has passed.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/core/Coroutine.h"

namespace eng {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
};

class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = request; }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of game time: stands still while the time scale is 0.
inline detail::WaitAwaiter WaitSeconds(double seconds) { return {{WaitKind::GameSeconds, seconds}}; }
// Waits `seconds` of real time, whatever the time scale.
inline detail::WaitAwaiter WaitRealSeconds(double seconds) { return {{WaitKind::RealSeconds, seconds}}; }
// Resumes in the next frame.
inline detail::WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0}}; }

// Identifies one started routine so that it can be stopped on its own.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

}  // namespace eng
