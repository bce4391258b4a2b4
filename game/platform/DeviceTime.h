// DeviceTime: the device's Unix time and local date, with a fixed value that tests can set.
#pragma once

#include <cstdint>
#include <optional>

// Island earnings count whole Unix seconds and the daily login counts days of the local year; both
// come from here so that nothing in the game reads the system clock directly and tests can fix
// the date and time.
class DeviceTime {
 public:
  // Unix time in whole seconds (UTC).
  static int64_t UnixNow();
  // Day of the year of the local date, 1 to 366.
  static int DayOfYear();

  // Fixes the values returned until ClearFixed() (an unset part keeps following the clock).
  static void SetFixedUnixTime(int64_t unixSeconds);
  static void SetFixedDayOfYear(int dayOfYear);
  static void ClearFixed();

 private:
  static inline std::optional<int64_t> fixedUnix_;
  static inline std::optional<int> fixedDay_;
};
