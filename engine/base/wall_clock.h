#pragma once
// The device's date and local time of day. The program (--clock) and tests set it to a known
// time; from then on it moves with the game clock, so a run replays to the same journal however
// long its frames took on this machine. Unset, it reads the machine's local time.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// A local date and time in microseconds since 1970-01-01 00:00 of the local calendar (no zone:
// differences are what the clock read, so setting the clock back makes them negative).
struct DateTime {
  std::int64_t microseconds = 0;

  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, double second = 0.0);

  // Seconds from earlier to this, with their fraction; negative when earlier is later.
  double SecondsSince(DateTime earlier) const {
    return static_cast<double>(microseconds - earlier.microseconds) / 1e6;
  }
  DateTime AddSeconds(double seconds) const;

  // The calendar date.
  int year() const;
  int month() const;
  int day() const;
  // Whole hours (0 to 23), whole minutes of the hour, seconds of the minute with fraction.
  int hour() const;
  int minute() const;
  double second() const;
  // Hours of the day with their fraction (0 to 24), and minutes of the day likewise.
  double totalHours() const { return secondsOfDay() / 3600.0; }
  double totalMinutes() const { return secondsOfDay() / 60.0; }
  double secondsOfDay() const;

  friend bool operator==(DateTime, DateTime) = default;
};

// Rounds to the nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
std::int64_t RoundHalfToEven(double value);

class WallClock {
 public:
  static DateTime Now();

  // From now on Now() reads `at`, plus the game time that passes after this call.
  static void Set(DateTime at);
  // Today's date (as the set clock reads it, else the machine's) at hh:mm:00.
  static void SetTimeOfDay(int hour, int minute);
  // Back to the machine's local time.
  static void UseDeviceClock();
  static bool isSet() { return set_; }

 private:
  static inline bool set_ = false;
  static inline DateTime setAt_{};
  static inline double gameTimeAtSet_ = 0.0;
};

// "HH:MM" (00:00 to 23:59) as hours and minutes, or nothing.
struct ClockReading {
  int hour = 0;
  int minute = 0;
};
std::optional<ClockReading> ParseClockReading(std::string_view text);

}  // namespace engine
