#pragma once
// Where the frames run: in a window when the program has a display and is not told --headless,
// headless otherwise. A window run is real time and may record its touches.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/host/options.h"

namespace engine {
struct DriverOptions;
class Runtime;
class TouchRecorder;
class Window;
}  // namespace engine

namespace app {

// True when a window is wanted: a display named by either variable (may be null) and no
// --headless.
bool WantsWindow(const Options& options, const char* x11Display, const char* waylandDisplay);

class FrameHost {
 public:
  // Chooses from $DISPLAY and $WAYLAND_DISPLAY; opens the window (sized like the screen, fitted
  // to the display) and marks `options` as a window run in real time. Nothing with *error when
  // the window cannot be opened or a flag needs a window the run will not have.
  static std::unique_ptr<FrameHost> Open(Options& options, std::string* error);
  ~FrameHost();

  // Runs frames until the run's limit or a quit; returns the frames run. `afterFrame` (may be
  // empty) hears the count of frames run at the end of each frame, before a window shows it;
  // `holdFrame` (may be empty) holds the game still, as HeadlessDriver::holdFrame.
  std::int64_t Run(engine::Runtime& runtime, const engine::DriverOptions& drive,
                   const std::function<void(std::int64_t)>& afterFrame,
                   const std::function<bool(float)>& holdFrame = {});
  // Writes the touch recording when one was asked for; false with *error when it cannot.
  bool Finish(std::string* error);
  // The window the frames run in; null in a headless run.
  engine::Window* window() const { return window_.get(); }

 private:
  FrameHost() = default;
  std::unique_ptr<engine::Window> window_;
  std::string recordTouches_;
  std::unique_ptr<engine::TouchRecorder> recorded_;
};

}  // namespace app
