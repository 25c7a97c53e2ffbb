/*
 * Checks a clock that moves with game time once it is set and reads the machine's local time while
 * it is not. The fixture tests set the clock, run frames of 0.1 s and compare what the clock then
 * shows. Rounding to even is tested on its own and also applied to a clock difference.
 */
#include "engine/base/wall_clock.h"

#include <gtest/gtest.h>

#include "engine/loop/process_services.h"
#include "engine/loop/runtime.h"

namespace engine {
namespace {

class WallClockTest : public ::testing::Test {
 protected:
  // Adding 0.5 before the cast rounds to the nearest frame count, so a product just under a whole
  // number does not lose a frame.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 10.0 + 0.5); ++i) runtime_.Frame(0.1f);
  }
  // Declared before the runtime, so the services exist first and are destroyed last.
  ProcessServices services_;
  Runtime runtime_;
};

TEST_F(WallClockTest, ASetClockMovesWithGameTime) {
  WallClock::Set(DateTime::FromCivil(2026, 3, 1, 11, 59, 58.5));
  EXPECT_EQ(WallClock::Now(), DateTime::FromCivil(2026, 3, 1, 11, 59, 58.5));
  Run(3.0);
  const DateTime now = WallClock::Now();
  EXPECT_EQ(now.hour(), 12);
  EXPECT_EQ(now.minute(), 0);
  EXPECT_NEAR(now.second(), 1.5, 1e-3);
  EXPECT_NEAR(now.totalHours(), 12.0 + 1.5 / 3600.0, 1e-6);
  EXPECT_NEAR(now.totalMinutes(), 720.0 + 1.5 / 60.0, 1e-6);
}

// The hours a clock face strikes on: midnight, noon and the first afternoon hour.
TEST_F(WallClockTest, TheHourTurnsAtMidnightNoonAndOneOClock) {
  struct Case {
    int hour;
    int minute;
    int nextHour;
  };
  for (const Case& c : {Case{23, 59, 0}, Case{11, 59, 12}, Case{12, 59, 13}}) {
    WallClock::SetTimeOfDay(c.hour, c.minute);
    EXPECT_EQ(WallClock::Now().hour(), c.hour);
    // 599 frames stop 0.1 s short of the next minute, and two more pass it by 0.1 s, which leaves
    // room for rounding on both sides.
    Run(59.9);
    EXPECT_EQ(WallClock::Now().minute(), c.minute) << c.hour;
    Run(0.2);
    EXPECT_EQ(WallClock::Now().hour(), c.nextHour);
    EXPECT_EQ(WallClock::Now().minute(), 0);
  }
}

TEST_F(WallClockTest, DurationsAreClockDifferencesAndGoNegativeWhenTheClockIsSetBack) {
  WallClock::Set(DateTime::FromCivil(2026, 12, 31, 23, 59, 59.0));
  const DateTime entered = WallClock::Now();
  Run(2.5);
  EXPECT_NEAR(WallClock::Now().SecondsSince(entered), 2.5, 1e-3);
  // Passes only if the difference is not above 2.5, which is stricter than the tolerance before
  // it.
  EXPECT_EQ(RoundHalfToEven(WallClock::Now().SecondsSince(entered)), 2);
  const DateTime next = WallClock::Now();
  // Packs the date into one number, 2027 * 10000 + 1 * 100 + 1, to check year, month and day
  // together.
  EXPECT_EQ(next.year() * 10000 + next.month() * 100 + next.day(), 20270101);
  WallClock::Set(entered.AddSeconds(-10.0));
  EXPECT_NEAR(WallClock::Now().SecondsSince(entered), -10.0, 1e-6);
}

TEST(RoundHalfToEvenTest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    std::int64_t rounded;
  };
  for (const Case& c : {Case{2.5, 2}, Case{3.5, 4}, Case{0.49, 0}, Case{0.5, 0}, Case{-2.5, -2}, Case{-3.5, -4},
                        Case{-0.6, -1}, Case{37.0, 37}, Case{1.5000001, 2}}) {
    EXPECT_EQ(RoundHalfToEven(c.value), c.rounded) << c.value;
  }
}

TEST(WallClockDeviceTest, UnsetTheClockReadsTheMachinesLocalTime) {
  ProcessServices services;
  EXPECT_FALSE(WallClock::isSet());
  const DateTime a = WallClock::Now();
  const DateTime b = WallClock::Now();
  EXPECT_GE(b.SecondsSince(a), 0.0);
  EXPECT_LT(b.SecondsSince(a), 5.0);
  EXPECT_GE(a.hour(), 0);
  EXPECT_LT(a.hour(), 24);
}

}  // namespace
}  // namespace engine
