#include "engine/loop/window_driver.h"

#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/platform/window.h"

namespace engine {

WindowDriver::WindowDriver(Runtime& runtime, Window& window, DriverOptions options)
    : window_(window), driver_(runtime, options) {
  window_.onFocusChanged = [&runtime](bool focused) { runtime.PostApplicationPause(!focused); };
  window_.onTouch = [this](const TouchEvent& event) {
    if (recording_) recorder_.Add(event);
    if (onTouch) onTouch(event);
  };
  driver_.onFrameStart = [this] { window_.PumpEvents(); };
  driver_.onFrameEnd = [this] {
    // Stamped with the game time the frame sampled its input at, so a replay applies them there.
    recorder_.Stamp(Time::unscaledTime());
    if (onFrameEnd) onFrameEnd();
    window_.SwapBuffers();
  };
}

WindowDriver::~WindowDriver() {
  window_.onFocusChanged = nullptr;
  window_.onTouch = nullptr;
}

}  // namespace engine
