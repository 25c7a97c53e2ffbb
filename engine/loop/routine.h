#pragma once
// Routines: C++20 coroutines owned by a behaviour and resumed by the frame loop.
// Each wait says in its name when it resumes:
//   WaitForNextFrame    next frame, after the updates (the routine phase)
//   WaitForFrames{n}    n frames later, routine phase
//   WaitForSeconds{s}   first routine phase at least s seconds of game time later
//   WaitForEndOfFrame   this frame, after rendering
//   WaitUntil / WaitWhile{pred}   first routine phase (from the next frame) where pred holds / fails
//   WaitForAsync{op}    first routine phase (from the next frame) where op is done
//   co_await Inner()    runs Inner as a nested routine; resumes as soon as it ends
// GCC 12 may destroy twice a temporary with a destructor that is built by aggregate
// initialisation inside a co_await operand. So every wait has a constructor and hands what it
// owns to the promise when it suspends; a predicate lambda that captures an owning object
// (shared_ptr, string) must be a named local before the co_await.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/loop/async_operation.h"

namespace engine {

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, EndOfFrame, Until, While, Async, Routine };

struct WaitState {
  WaitKind kind = WaitKind::None;
  std::int64_t frame = 0;  // earliest frame to resume
  float time = 0.0f;       // WaitForSeconds: game time to reach
  std::function<bool()> predicate;
  std::shared_ptr<const AsyncOperation> operation;
  std::uint64_t child = 0;
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    std::uint64_t recordId = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using CoHandle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(CoHandle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  CoHandle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it nested under the awaiting one.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(CoHandle parent);
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  CoHandle handle_;
};

namespace detail {
std::int64_t CurrentFrame();
float CurrentTime();
inline WaitState Wait(WaitKind kind, std::int64_t frame, float time = 0.0f) {
  WaitState w;
  w.kind = kind;
  w.frame = frame;
  w.time = time;
  return w;
}
}  // namespace detail

struct WaitForNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const {
    h.promise().wait = detail::Wait(WaitKind::NextFrame, detail::CurrentFrame() + 1);
  }
  void await_resume() const noexcept {}
};

struct WaitForFrames {
  explicit WaitForFrames(int n) : frames(n) {}
  int frames;
  bool await_ready() const noexcept { return frames <= 0; }
  void await_suspend(Routine::CoHandle h) const {
    h.promise().wait = detail::Wait(WaitKind::NextFrame, detail::CurrentFrame() + frames);
  }
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const {
    h.promise().wait = detail::Wait(WaitKind::Seconds, detail::CurrentFrame() + 1, detail::CurrentTime() + seconds);
  }
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const { h.promise().wait = detail::Wait(WaitKind::EndOfFrame, detail::CurrentFrame()); }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) {
    h.promise().wait = detail::Wait(WaitKind::Until, detail::CurrentFrame() + 1);
    h.promise().wait.predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) {
    h.promise().wait = detail::Wait(WaitKind::While, detail::CurrentFrame() + 1);
    h.promise().wait.predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

struct WaitForAsync {
  explicit WaitForAsync(std::shared_ptr<const AsyncOperation> op) : operation(std::move(op)) {}
  std::shared_ptr<const AsyncOperation> operation;
  bool await_ready() const noexcept { return operation == nullptr; }
  void await_suspend(Routine::CoHandle h) {
    h.promise().wait = detail::Wait(WaitKind::Async, detail::CurrentFrame() + 1);
    h.promise().wait.operation = std::move(operation);
  }
  void await_resume() const noexcept {}
};

// Waits for a routine started elsewhere to end (immediately if it is not running).
struct WaitForRoutine {
  explicit WaitForRoutine(RoutineHandle r) : routine(r) {}
  RoutineHandle routine;
  bool await_ready() const noexcept;
  void await_suspend(Routine::CoHandle h) const {
    h.promise().wait = detail::Wait(WaitKind::Routine, detail::CurrentFrame());
    h.promise().wait.child = routine.id;
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
