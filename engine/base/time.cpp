/*
 * Keeps back a requested fixed step, reads the machine's steady clock, and puts the frame clocks
 * at their starting values.
 */
#include "engine/base/time.h"

#include <chrono>

namespace engine {
namespace {
const auto kStartup = std::chrono::steady_clock::now();
}

void Time::SetFixedDeltaTime(float step) {
  if (step > 0.0f) pendingFixedDeltaTime_ = step;
}

float Time::realtimeSinceStartup() {
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - kStartup).count();
}

void Time::Reset() {
  deltaTime_ = 1.0f / 60.0f;
  time_ = 0.0;
  fixedTime_ = 0.0;
  levelLoadTime_ = 0.0;
  frameCount_ = 0;
  inFixed_ = false;
  // A step still pending takes effect here.
  fixedDeltaTime_ = pendingFixedDeltaTime_;
}

}  // namespace engine
