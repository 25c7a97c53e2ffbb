/*
 * Turns calendar dates into a single microsecond count and back, and serves the current local time
 * from one of two sources. Until a time is set, each reading comes from the machine; afterwards it
 * is the set time plus the unscaled game time passed since. Date parts are derived from the count
 * on request, through a day number, and nothing is cached. The set time, its game-time mark and
 * the flag are shared static state.
 */
#include "engine/base/wall_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/base/time.h"

namespace engine {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from 1 March, which puts a leap day at the year's end: January and February
  // belong to the year before.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: 1 March gives 0 and 1 January gives 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// The inverse of DaysFromCivil.
Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// The remainder of a negative count is negative, so a day is added: -1 gives 86399999999, the last
// microsecond of a day.
std::int64_t MicrosOfDay(std::int64_t micros) {
  const std::int64_t r = micros % kMicrosPerDay;
  return r < 0 ? r + kMicrosPerDay : r;
}

DateTime DeviceNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto fraction =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % kMicrosPerSecond;
  return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                             local.tm_sec + static_cast<double>(std::max<std::int64_t>(fraction, 0)) / 1e6);
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, double second) {
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // Hours and minutes are not range-checked but carry over: hour 24 gives midnight of the next
  // day.
  const std::int64_t wholeMinutes = (days * 24 + hour) * 60 + minute;
  return DateTime{wholeMinutes * 60 * kMicrosPerSecond + std::llround(second * 1e6)};
}

DateTime DateTime::AddSeconds(double seconds) const { return DateTime{microseconds + std::llround(seconds * 1e6)}; }

int DateTime::year() const {
  // Taking off the time of day first makes the division exact, so a count of -1 falls in 1969;
  // plain division would truncate it to day 0, in 1970.
  return static_cast<int>(CivilFromDays((microseconds - MicrosOfDay(microseconds)) / kMicrosPerDay).year);
}
int DateTime::month() const {
  return static_cast<int>(CivilFromDays((microseconds - MicrosOfDay(microseconds)) / kMicrosPerDay).month);
}
int DateTime::day() const {
  return static_cast<int>(CivilFromDays((microseconds - MicrosOfDay(microseconds)) / kMicrosPerDay).day);
}

double DateTime::secondsOfDay() const { return static_cast<double>(MicrosOfDay(microseconds)) / 1e6; }
int DateTime::hour() const { return static_cast<int>(MicrosOfDay(microseconds) / (3600 * kMicrosPerSecond)); }
int DateTime::minute() const { return static_cast<int>(MicrosOfDay(microseconds) / (60 * kMicrosPerSecond) % 60); }
double DateTime::second() const {
  return static_cast<double>(MicrosOfDay(microseconds) % (60 * kMicrosPerSecond)) / 1e6;
}

std::int64_t RoundHalfToEven(double value) {
  const double floor = std::floor(value);
  const double rest = value - floor;
  double rounded = rest < 0.5 ? floor : floor + 1.0;
  // -2.5 has the floor -3, which is odd, so it goes up to -2.
  if (rest == 0.5) rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
  return static_cast<std::int64_t>(rounded);
}

DateTime WallClock::Now() {
  if (!set_) return DeviceNow();
  // A new game clock starts again from 0; the set clock then does not run backwards.
  const double elapsed = std::max(0.0, Time::unscaledTimeAsDouble() - gameTimeAtSet_);
  return setAt_.AddSeconds(elapsed);
}

void WallClock::Set(DateTime at) {
  setAt_ = at;
  gameTimeAtSet_ = Time::unscaledTimeAsDouble();
  set_ = true;
}

void WallClock::SetTimeOfDay(int hour, int minute) {
  const DateTime now = Now();
  const std::int64_t midnight = now.microseconds - MicrosOfDay(now.microseconds);
  // Going through Set also moves an unset clock onto game time. For 7:30 this adds 450 minutes to
  // midnight.
  Set(DateTime{midnight + (static_cast<std::int64_t>(hour) * 60 + minute) * 60 * kMicrosPerSecond});
}

void WallClock::UseDeviceClock() { set_ = false; }

std::optional<ClockReading> ParseClockReading(std::string_view text) {
  auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1; };
  // The length is checked first, so the digit reads below stay within the text; "7:30" is refused
  // for its missing zero.
  if (text.size() != 5 || text[2] != ':') return std::nullopt;
  for (std::size_t i : {0u, 1u, 3u, 4u}) {
    if (digit(i) < 0) return std::nullopt;
  }
  const ClockReading r{digit(0) * 10 + digit(1), digit(3) * 10 + digit(4)};
  if (r.hour > 23 || r.minute > 59) return std::nullopt;
  return r;
}

}  // namespace engine
