#pragma once
// Runs frames without a window: a fixed frame time (deterministic) or real time, for a number
// of frames or seconds, or until the application asks to quit. Tests step it frame by frame.
#include <cstdint>
#include <functional>

namespace engine {

class Runtime;

struct DriverOptions {
  float frameTime = 1.0f / 60.0f;  // fixed mode: every frame advances exactly this much
  bool realTime = false;           // real mode: frames paced at frameTime, measured elapsed time
  std::int64_t maxFrames = -1;     // < 0: no limit
  float maxSeconds = -1.0f;        // game time; < 0: no limit
};

class HeadlessDriver {
 public:
  HeadlessDriver(Runtime& runtime, DriverOptions options);

  // One frame. Returns false once the run is over (limit reached or quit asked for).
  bool Step();
  // Steps until the run is over; returns the number of frames run.
  std::int64_t Run();
  std::int64_t framesRun() const { return frames_; }
  bool finished() const { return finished_; }

  // Called in each frame right before it runs (after the pacing wait), and right after it.
  std::function<void()> onFrameStart;
  std::function<void()> onFrameEnd;
  // Asked after onFrameStart with the frame's elapsed time: true holds the game still for that
  // time (the frame does not run and is not counted), as a phone stops the game while another
  // screen covers it.
  std::function<bool(float)> holdFrame;

 private:
  bool LimitReached() const;

  Runtime& runtime_;
  DriverOptions options_;
  std::int64_t frames_ = 0;
  double lastFrame_ = 0.0;
  bool finished_ = false;
};

}  // namespace engine
