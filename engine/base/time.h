#pragma once
// Frame clocks, written by the frame loop only. Inside fixed-step callbacks deltaTime reads the
// fixed step and time reads the fixed clock, as physics code expects. The clocks are sums of
// frame times kept in double precision: a float sum stops growing once a frame time falls below
// half its step (at 524,288 s for 60 frames a second, far sooner for shorter frames). The float
// readings are taken from those sums.
#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime() { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
  static float unscaledDeltaTime() { return deltaTime_; }
  static float time() { return static_cast<float>(timeAsDouble()); }
  static double timeAsDouble() { return inFixed_ ? fixedTime_ : time_; }
  static float unscaledTime() { return static_cast<float>(time_); }
  static double unscaledTimeAsDouble() { return time_; }
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  // Takes effect from the next frame's fixed steps.
  static void SetFixedDeltaTime(float step);
  static float fixedTime() { return static_cast<float>(fixedTime_); }
  static std::int64_t frameCount() { return frameCount_; }
  static float timeSinceLevelLoad() { return static_cast<float>(time_ - levelLoadTime_); }
  static float realtimeSinceStartup();
  static float timeScale() { return 1.0f; }
  static bool inFixedTimeStep() { return inFixed_; }
  static float maximumDeltaTime() { return kMaximumDeltaTime; }

  // Longest frame the loop accepts; longer frames are cut to this.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

 private:
  friend class Runtime;
  friend class SceneManager;
  static void Reset();
  static void MarkLevelLoaded() { levelLoadTime_ = time_; }

  static inline float deltaTime_ = 1.0f / 60.0f;
  static inline double time_ = 0.0;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline float pendingFixedDeltaTime_ = 0.02f;
  static inline double fixedTime_ = 0.0;
  static inline double levelLoadTime_ = 0.0;
  static inline std::int64_t frameCount_ = 0;
  static inline bool inFixed_ = false;
};

}  // namespace engine
