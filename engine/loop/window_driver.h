#pragma once
// Runs frames in a window: each frame pumps the window's events into the input it samples, runs,
// and presents. Focus loss pauses the application and focus gain resumes it; closing the window
// quits through the same path as Application::Quit. Optionally records the touches as a script.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/loop/headless_driver.h"
#include "engine/platform/touch_recorder.h"

namespace engine {

class Runtime;
class Window;

class WindowDriver {
 public:
  // options.realTime paces the frames by the clock (the program's choice in a window); the
  // window's vsync, when it holds, waits for the display on top.
  WindowDriver(Runtime& runtime, Window& window, DriverOptions options);
  ~WindowDriver();
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  bool Step() { return driver_.Step(); }
  std::int64_t Run() { return driver_.Run(); }
  std::int64_t framesRun() const { return driver_.framesRun(); }

  // Called at the end of each frame, before the window shows it.
  std::function<void()> onFrameEnd;
  // As HeadlessDriver::holdFrame; the window's events are still pumped.
  void SetHoldFrame(std::function<bool(float)> hold) { driver_.holdFrame = std::move(hold); }
  // Hears every touch the window reports, as Input gets it.
  std::function<void(const TouchEvent&)> onTouch;

  // From now on, every touch the window reports is kept for recording().
  void RecordTouches() { recording_ = true; }
  const TouchRecorder& recording() const { return recorder_; }

 private:
  Window& window_;
  HeadlessDriver driver_;
  TouchRecorder recorder_;
  bool recording_ = false;
};

}  // namespace engine
