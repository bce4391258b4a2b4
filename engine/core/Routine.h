// Routine: resumable routines as C++ coroutines (co_await a wait; the engine resumes them).
//
//   engine::Routine Blink() {
//     co_await engine::WaitForSeconds(0.5f);
//     co_await engine::NextFrame();
//   }
//   StartRoutine(Blink());
#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until, Child };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0.0;
  std::function<bool()> until;
  void* child = nullptr;  // coroutine address of a nested routine
};

class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a nested routine of the same owner; the outer one resumes
  // when it has finished.
  bool await_ready() const noexcept { return !handle_; }
  template <class P>
  void await_suspend(coro::coroutine_handle<P> outer) {
    outer.promise().wait = WaitRequest{};
    outer.promise().wait.kind = WaitKind::Child;
    outer.promise().wait.child = handle_.address();
    pendingChild_ = Release();
  }
  void await_resume() const noexcept {}

  // The nested routine handed over by the last await_suspend (taken by the runtime).
  static Handle TakePendingChild() { return std::exchange(pendingChild_, {}); }

 private:
  Handle handle_;
  static inline thread_local Handle pendingChild_{};
};

namespace detail {
struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter MakeWait(WaitKind kind, double seconds = 0.0) {
  detail::WaitAwaiter w;
  w.request.kind = kind;
  w.request.seconds = seconds;
  return w;
}
// Resumes in the routine step of the next frame.
inline detail::WaitAwaiter NextFrame() { return MakeWait(WaitKind::NextFrame); }
// Resumes once this many scaled seconds have passed.
inline detail::WaitAwaiter WaitForSeconds(double s) { return MakeWait(WaitKind::Seconds, s); }
// Resumes once this many real (unscaled) seconds have passed.
inline detail::WaitAwaiter WaitForSecondsRealtime(double s) { return MakeWait(WaitKind::RealSeconds, s); }
// Resumes after the next fixed step's physics callbacks.
inline detail::WaitAwaiter WaitForFixedUpdate() { return MakeWait(WaitKind::FixedStep); }
// Resumes after this frame's drawing.
inline detail::WaitAwaiter WaitForEndOfFrame() { return MakeWait(WaitKind::EndOfFrame); }
// Resumes in the first routine step in which the condition holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  detail::WaitAwaiter w = MakeWait(WaitKind::Until);
  w.request.until = std::move(condition);
  return w;
}

}  // namespace engine
