/*
 * Drives a runtime in maximum-length frames until game time reaches 2,048 s, then checks that
 * 10,000 frames of 0.1 ms still move the clocks on by one second.
 */
#include "engine/base/time.h"

#include <gtest/gtest.h>

#include "engine/loop/runtime.h"

namespace engine {
namespace {

// Past 2,048 s a float sum of 0.1 ms frames stops growing; the clocks must not.
TEST(TimeTest, ClocksKeepCountingWhenFramesAreTinyNextToThem) {
  Runtime runtime{RuntimeOptions{0.02f}};
  while (Time::time() < 2048.0f) runtime.Frame(Time::kMaximumDeltaTime);
  const float time = Time::time();
  const float sinceLoad = Time::timeSinceLevelLoad();
  const float fixed = Time::fixedTime();
  const double exact = Time::timeAsDouble();
  for (int i = 0; i < 10000; ++i) runtime.Frame(0.0001f);
  EXPECT_NEAR(Time::time() - time, 1.0f, 0.001f);
  EXPECT_NEAR(Time::unscaledTime() - time, 1.0f, 0.001f);
  EXPECT_NEAR(Time::timeSinceLevelLoad() - sinceLoad, 1.0f, 0.001f);
  // Fixed time moves in whole 0.02 s steps, so the difference may be one step off.
  EXPECT_NEAR(Time::fixedTime() - fixed, 1.0f, 0.021f);
  EXPECT_NEAR(Time::timeAsDouble() - exact, 10000 * static_cast<double>(0.0001f), 1e-6);
}

}  // namespace
}  // namespace engine
