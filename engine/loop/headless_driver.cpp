/*
 * Paces and counts frames for a Runtime that has no window. Step checks the limits, waits if real
 * time is asked for, then runs the hooks around Runtime::Frame; Run repeats it until finished_ is
 * set, which is final.
 */
#include "engine/loop/headless_driver.h"

#include <chrono>
#include <thread>

#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/platform/application.h"

namespace engine {
namespace {
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

HeadlessDriver::HeadlessDriver(Runtime& runtime, DriverOptions options) : runtime_(runtime), options_(options) {
  lastFrame_ = Now();
}

// With frameTime 0.1 and maxSeconds 1, nine frames give 0.9 + 0.05, so a tenth runs; then 1.0 +
// 0.05 ends the run.
bool HeadlessDriver::LimitReached() const {
  if (options_.maxFrames >= 0 && frames_ >= options_.maxFrames) return true;
  // Half a frame of slack so rounding does not add or drop a frame.
  if (options_.maxSeconds >= 0.0f &&
      Time::unscaledTimeAsDouble() + options_.frameTime * 0.5 >= options_.maxSeconds) {
    return true;
  }
  return false;
}

bool HeadlessDriver::Step() {
  if (finished_) return false;
  if (LimitReached() || runtime_.isShutDown()) {
    finished_ = true;
    return false;
  }
  float dt = options_.frameTime;
  if (options_.realTime) {
    const double target = lastFrame_ + options_.frameTime;
    const double now = Now();
    if (now < target) std::this_thread::sleep_for(std::chrono::duration<double>(target - now));
    // Read again because a sleep may overrun: dt is the time that really passed.
    const double after = Now();
    dt = static_cast<float>(after - lastFrame_);
    lastFrame_ = after;
  }
  if (onFrameStart) onFrameStart();
  // lastFrame_ has already moved on, so held time is not added to the next dt.
  if (holdFrame && holdFrame(dt)) return true;
  runtime_.Frame(dt);
  ++frames_;
  if (onFrameEnd) onFrameEnd();
  if (Application::IsQuitRequested()) {
    runtime_.Shutdown();
    finished_ = true;
  }
  return !finished_;
}

std::int64_t HeadlessDriver::Run() {
  while (Step()) {
  }
  return frames_;
}

}  // namespace engine
