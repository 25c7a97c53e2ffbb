/*
 * Drives GestureRecognizer through the frame loop: tests queue touches in Input, step a
 * HeadlessDriver by fixed frames, and compare the events that the fixture's listeners have stored.
 * Input, Screen and GestureRecognizer are used through static calls, so their state is shared by
 * the whole process and is reset around each test. A table covers which two-finger movements count
 * as a swipe; the tests after it cover finger counts, hold times, lost fingers and listeners.
 */
#include "engine/platform/gesture_recognizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/headless_driver.h"
#include "engine/loop/runtime.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {

// Durations become whole frames of this length: 0.1 s is 6 frames and 0.25 s is 15.
constexpr float kFrame = 1.0f / 60.0f;

class GestureRecognizerTest : public ::testing::Test {
 protected:
  GestureRecognizerTest() {
    Input::Reset();
    GestureRecognizer::Reset();
    Screen::ResetToDefaults();
    // At 160 dpi one density-independent pixel is one pixel, so distances in the tests can be read
    // as either.
    Screen::SetSize(1920, 1080, 160.0f);
    GestureRecognizer::fingerDown().Add([this](const FingerDownEvent& e) {
      downs.push_back(e);
      // The count is sampled inside the listener, since its value at the moment of the event
      // cannot be recovered after the step.
      countsAtDown.push_back(GestureRecognizer::fingerCount());
    });
    GestureRecognizer::fingerUp().Add([this](const FingerUpEvent& e) {
      ups.push_back(e);
      countsAtUp.push_back(GestureRecognizer::fingerCount());
    });
    GestureRecognizer::twoFingerSwipe().Add([this](const TwoFingerSwipeEvent& e) { swipes.push_back(e); });
  }
  // The listeners capture this fixture. The body runs before the members are destroyed, so the
  // resets happen while the vectors they write to still exist.
  ~GestureRecognizerTest() override {
    GestureRecognizer::Reset();
    Input::Reset();
    Screen::ResetToDefaults();
  }

  static void Send(int finger, TouchPhase phase, Vector2 at) { Input::Queue(TouchEvent{finger, phase, at}); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) driver.Step();
  }

  // Two fingers 100 px apart go down `gap` seconds apart (fixed frames), each then moves by its
  // own total in `seconds`, evenly per frame, and both are lifted.
  void TwoFingers(float gap, Vector2 firstMove, Vector2 secondMove, float seconds) {
    Vector2 a(500, 500), b(600, 500);
    Send(0, TouchPhase::Began, a);
    // Rounding keeps float error from losing a frame. A gap of 0.28 s becomes 17 frames (0.283 s),
    // 0.32 s becomes 19 (0.317 s), and 0 puts both downs in one frame.
    Step(static_cast<int>(std::lround(gap / kFrame)));
    Send(1, TouchPhase::Began, b);
    // The second down gets a frame of its own. A move in the same frame would shift where the
    // finger began, and with it the expected start position.
    Step();
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
      a += firstMove / static_cast<float>(frames);
      b += secondMove / static_cast<float>(frames);
      Send(0, TouchPhase::Moved, a);
      Send(1, TouchPhase::Moved, b);
      Step();
    }
    Send(0, TouchPhase::Ended, a);
    Send(1, TouchPhase::Ended, b);
    // One frame reports the ends and the next drops the fingers, so a following contact starts
    // from nothing.
    Step(2);
  }

  Runtime runtime;
  // Built from runtime, which therefore has to be declared before it.
  HeadlessDriver driver{runtime, DriverOptions{kFrame}};
  std::vector<FingerDownEvent> downs;
  std::vector<FingerUpEvent> ups;
  std::vector<TwoFingerSwipeEvent> swipes;
  std::vector<int> countsAtDown, countsAtUp;
};

// One row of the swipe table. The moves are totals in pixels for the whole stroke, with y growing
// towards the top of the screen.
struct SwipeCase {
  const char* name;
  float dpi;
  float gap;  // seconds between the two downs
  Vector2 first, second;
  float seconds;
  SwipeDirection expected;  // None: no swipe
};

class SwipeTable : public GestureRecognizerTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTable, ReportsOneSwipeOrNone) {
  const SwipeCase& c = GetParam();
  Screen::SetSize(1920, 1080, c.dpi);
  TwoFingers(c.gap, c.first, c.second, c.seconds);
  if (c.expected == SwipeDirection::None) {
    // front() is evaluated only when the check fails, that is, when there is a swipe to describe.
    EXPECT_TRUE(swipes.empty()) << "direction " << static_cast<int>(swipes.front().direction);
    return;
  }
  ASSERT_EQ(swipes.size(), 1u);
  EXPECT_EQ(swipes[0].direction, c.expected);
  // The fingers start at x 500 and 600, and (500 + 600) / 2 = 550.
  EXPECT_EQ(swipes[0].startPosition, Vector2(550, 500));  // the midpoint as the second came down
  // Even movement: the reported velocity is the midpoint's speed.
  const Vector2 mid = (c.first + c.second) * 0.5f;
  // For "Right" the midpoint moves (120, 0) in 0.25 s, so 480 is expected. The figure is in real
  // pixels per second, whatever the density.
  EXPECT_NEAR(swipes[0].velocity, mid.Magnitude() / c.seconds, 1.0f);
}

// Rows come in pairs around a limit. 45 px at 160 dpi and 90 px at 320 dpi are both 45
// density-independent pixels and too short, while 30 px at 80 dpi is 60 and enough. With
// "OneFingerStill" the midpoint still travels 100 px, so a check of the midpoint alone would
// wrongly report a swipe.
INSTANTIATE_TEST_SUITE_P(
    Gestures, SwipeTable,
    ::testing::Values(
        SwipeCase{"Right", 160, 0.1f, {120, 10}, {120, -10}, 0.25f, SwipeDirection::Right},
        SwipeCase{"Left", 160, 0.1f, {-120, 0}, {-120, 0}, 0.25f, SwipeDirection::Left},
        SwipeCase{"UpIsTowardsTheTopOfTheScreen", 160, 0.1f, {0, 120}, {5, 120}, 0.25f, SwipeDirection::Up},
        SwipeCase{"Down", 160, 0.1f, {0, -120}, {0, -120}, 0.25f, SwipeDirection::Down},
        SwipeCase{"SecondDownJustInTime", 160, 0.28f, {120, 0}, {120, 0}, 0.25f, SwipeDirection::Right},
        SwipeCase{"TooSlow", 160, 0.1f, {60, 0}, {60, 0}, 1.5f, SwipeDirection::None},
        SwipeCase{"FingersTooFarApartInTime", 160, 0.32f, {120, 0}, {120, 0}, 0.25f, SwipeDirection::None},
        SwipeCase{"TooShort", 160, 0.1f, {45, 0}, {45, 0}, 0.25f, SwipeDirection::None},
        SwipeCase{"TooShortInDensityIndependentPixels", 320, 0.1f, {90, 0}, {90, 0}, 0.25f, SwipeDirection::None},
        SwipeCase{"LongEnoughAtLowDensity", 80, 0.1f, {30, 0}, {30, 0}, 0.25f, SwipeDirection::Right},
        SwipeCase{"OneFingerStill", 160, 0.1f, {200, 0}, {0, 0}, 0.25f, SwipeDirection::None},
        SwipeCase{"FingersApartOnTheOtherAxis", 160, 0.1f, {120, 80}, {120, -80}, 0.25f, SwipeDirection::Right},
        SwipeCase{"OneFingerAcrossTheOtherAlong", 160, 0.1f, {160, 0}, {0, 60}, 0.25f, SwipeDirection::None}),
    [](const ::testing::TestParamInfo<SwipeCase>& info) { return std::string(info.param.name); });

TEST_F(GestureRecognizerTest, ReportsDownsAndUpsWithTheTimeHeldAndCountsFingers) {
  // Ids 4 and 7 are used so that an index into the touch list could not pass for the finger's id.
  Send(4, TouchPhase::Began, Vector2(10, 20));
  Step();
  EXPECT_EQ(GestureRecognizer::fingerCount(), 1);
  Send(7, TouchPhase::Began, Vector2(30, 40));
  Step(10);
  EXPECT_EQ(GestureRecognizer::fingerCount(), 2);
  Send(4, TouchPhase::Moved, Vector2(15, 25));
  Step();
  Send(4, TouchPhase::Ended, Vector2(16, 25));
  Step(4);
  // A cancelled touch is reported as an up, just like an ended one.
  Send(7, TouchPhase::Canceled, Vector2(30, 40));
  Step();
  EXPECT_EQ(GestureRecognizer::fingerCount(), 0);

  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].fingerIndex, 4);
  EXPECT_EQ(downs[0].position, Vector2(10, 20));
  EXPECT_EQ(downs[1].fingerIndex, 7);
  EXPECT_EQ(countsAtDown, (std::vector<int>{1, 2}));
  ASSERT_EQ(ups.size(), 2u);
  EXPECT_EQ(ups[0].fingerIndex, 4);
  EXPECT_EQ(ups[0].position, Vector2(16, 25));
  // Finger 4 is seen down in frame 1 and ended in frame 13: 12 frames. Finger 7 is down in frame 2
  // and cancelled in frame 17: 15.
  EXPECT_NEAR(ups[0].timeHeldDown, 12 * kFrame, 1e-4f);
  EXPECT_EQ(ups[1].fingerIndex, 7);
  EXPECT_NEAR(ups[1].timeHeldDown, 15 * kFrame, 1e-4f);
  // A lifted finger is no longer counted when its up is reported.
  EXPECT_EQ(countsAtUp, (std::vector<int>{1, 0}));
}

TEST_F(GestureRecognizerTest, OneFingerLiftedEndsTheContactWithoutASwipe) {
  Send(0, TouchPhase::Began, Vector2(500, 500));
  Send(1, TouchPhase::Began, Vector2(600, 500));
  Step(2);
  Send(1, TouchPhase::Ended, Vector2(600, 500));
  Step();
  EXPECT_EQ(GestureRecognizer::fingerCount(), 1);
  Vector2 a(500, 500);
  for (int i = 0; i < 30; ++i) {
    a.x += 5;
    Send(0, TouchPhase::Moved, a);
    Step();
  }
  // Down again in time with nothing else: a new contact, but finger 0 went down long before.
  Send(1, TouchPhase::Began, Vector2(600, 500));
  // Finger 0 has been down for 33 frames here, 0.55 s, well past the longest gap that the table
  // accepts.
  Step();
  for (int i = 0; i < 10; ++i) {
    // 200 px in ten frames is far and fast enough for a swipe, so only the gap between the downs
    // can rule it out.
    a.x += 20;
    Send(0, TouchPhase::Moved, a);
    Send(1, TouchPhase::Moved, Vector2(600.0f + 20.0f * static_cast<float>(i + 1), 500));
    Step();
  }
  EXPECT_TRUE(swipes.empty());
  EXPECT_EQ(GestureRecognizer::fingerCount(), 2);
}

TEST_F(GestureRecognizerTest, ReportsOncePerContactAndNotWithAThirdFinger) {
  TwoFingers(0.0f, {300, 0}, {300, 0}, 0.5f);  // keeps moving well past the distance
  EXPECT_EQ(swipes.size(), 1u);

  swipes.clear();
  Send(0, TouchPhase::Began, Vector2(500, 500));
  Send(1, TouchPhase::Began, Vector2(600, 500));
  Send(2, TouchPhase::Began, Vector2(700, 500));
  Step();
  for (int i = 1; i <= 10; ++i) {
    // The three fingers move in parallel, 20 px a frame; any two of them alone would make a swipe.
    for (int f = 0; f < 3; ++f) Send(f, TouchPhase::Moved, Vector2(500.0f + 100.0f * f + 20.0f * i, 500));
    Step();
  }
  EXPECT_TRUE(swipes.empty());
  EXPECT_EQ(GestureRecognizer::fingerCount(), 3);
}

TEST_F(GestureRecognizerTest, FingersThatInputForgetsAreReportedUp) {
  Send(3, TouchPhase::Began, Vector2(1, 1));
  Step(3);
  Input::Reset();  // no end phase comes for it
  Step();
  // Finger 3 has vanished from the touch list without a last phase, so the up has to come from
  // noticing that it is missing.
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].fingerIndex, 3);
  EXPECT_EQ(GestureRecognizer::fingerCount(), 0);
}

TEST_F(GestureRecognizerTest, AThrowingListenerIsLoggedAndTheFrameGoesOn) {
  test_support::LogRecorder log;
  GestureRecognizer::fingerDown().Add([](const FingerDownEvent&) { throw std::runtime_error("boom"); });
  Send(0, TouchPhase::Began, Vector2(1, 1));
  Step();
  Send(0, TouchPhase::Ended, Vector2(1, 1));
  Step();
  // The up is sent a frame after the throw, so it also shows that later frames still deliver
  // events.
  EXPECT_EQ(ups.size(), 1u);
  EXPECT_FALSE(log.errors().empty());
}

TEST_F(GestureRecognizerTest, ARemovedListenerHearsNothing) {
  int heard = 0;
  const auto id = GestureRecognizer::fingerDown().Add([&](const FingerDownEvent&) { ++heard; });
  Send(0, TouchPhase::Began, Vector2(1, 1));
  Step();
  EXPECT_TRUE(GestureRecognizer::fingerDown().Remove(id));
  Send(1, TouchPhase::Began, Vector2(2, 2));
  // Another finger goes down after the removal; the count staying at 1 shows that the listener was
  // not called for it.
  Step();
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace engine
