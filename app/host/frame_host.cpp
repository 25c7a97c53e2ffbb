/*
 * Chooses between a window and a headless run, then drives the frames with the matching driver.
 * Open makes the choice once, and from then on a null window_ means headless. Run keeps a window
 * run's touch recording for Finish to write, so Finish belongs after Run.
 */
#include "app/host/frame_host.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/log.h"
#include "engine/loop/headless_driver.h"
#include "engine/loop/window_driver.h"
#include "engine/platform/screen.h"
#include "engine/platform/touch.h"
#include "engine/platform/touch_recorder.h"
#include "engine/platform/window.h"

namespace app {

bool WantsWindow(const Options& options, const char* x11Display, const char* waylandDisplay) {
  // A variable that is set but empty counts as no display.
  auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
  return !options.headless && (set(x11Display) || set(waylandDisplay));
}

std::unique_ptr<FrameHost> FrameHost::Open(Options& options, std::string* error) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<FrameHost> host(new FrameHost());
  if (!WantsWindow(options, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"))) {
    if (!options.recordTouches.empty()) {
      *error = "--record-touches needs a window (a display, and no --headless)";
      return nullptr;
    }
    return host;
  }
  engine::WindowOptions wanted;
  wanted.width = engine::Screen::width();
  wanted.height = engine::Screen::height();
  host->window_ = engine::Window::Open(wanted, error);
  if (!host->window_) {
    *error += " (--headless runs without a window)";
    return nullptr;
  }
  // The options are marked only once the window is open; a failed Open leaves them as they were.
  host->recordTouches_ = options.recordTouches;
  options.window = true;
  options.realTime = true;
  return host;
}

FrameHost::~FrameHost() = default;

std::int64_t FrameHost::Run(engine::Runtime& runtime, const engine::DriverOptions& drive,
                            const std::function<void(std::int64_t)>& afterFrame,
                            const std::function<bool(float)>& holdFrame) {
  if (!window_) {
    engine::HeadlessDriver driver(runtime, drive);
    // The driver is captured by reference, which holds because the call-back lives no longer than
    // the driver.
    if (afterFrame) driver.onFrameEnd = [&] { afterFrame(driver.framesRun()); };
    driver.holdFrame = holdFrame;
    return driver.Run();
  }
  engine::WindowDriver driver(runtime, *window_, drive);
  if (afterFrame) driver.onFrameEnd = [&] { afterFrame(driver.framesRun()); };
  driver.SetHoldFrame(holdFrame);
  // A window's touches are the user's own input: the journal shows them, as a touch script does.
  driver.onTouch = [](const engine::TouchEvent& t) {
    char line[96];
    std::snprintf(line, sizeof line, "touch: finger %d %s at (%.0f, %.0f)", t.fingerId, engine::TouchPhaseName(t.phase),
                  static_cast<double>(t.position.x), static_cast<double>(t.position.y));
    engine::Debug::Log(line);
  };
  if (!recordTouches_.empty()) driver.RecordTouches();
  const std::int64_t frames = driver.Run();
  // The driver ends with this function, so its recording is kept in the host.
  recorded_ = std::make_unique<engine::TouchRecorder>(driver.recording());
  return frames;
}

bool FrameHost::Finish(std::string* error) {
  // Nothing asked for, or no window run yet, counts as success.
  if (recordTouches_.empty() || !recorded_) return true;
  return recorded_->Write(recordTouches_, error);
}

}  // namespace app
