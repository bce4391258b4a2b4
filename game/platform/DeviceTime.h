// DeviceTime: the device's Unix time and local date, read from the system clock or from a clock
// that tests set.
#pragma once

#include <cstdint>
#include <optional>

// Island earnings count whole Unix seconds and the daily login counts days of the local year; both
// come from here so that nothing in the game reads the system clock directly and tests can fix
// the date and time. A fixed Unix time also fixes the local date it falls on, so a test that moves
// the clock by a day moves the day of the year with it; a fixed day of the year overrides that.
class DeviceTime {
 public:
  // Unix time in whole seconds (UTC).
  static int64_t UnixNow();
  // Day of the year of the local date, 1 to 366.
  static int DayOfYear();

  // Fixes the values returned until ClearFixed() (an unset part keeps following the clock).
  static void SetFixedUnixTime(int64_t unixSeconds);
  // Moves a fixed Unix time by `seconds` (either way); fixes it at the system time first if unset.
  static void AdvanceFixed(int64_t seconds);
  static void SetFixedDayOfYear(int dayOfYear);
  static void ClearFixed();

 private:
  static inline std::optional<int64_t> fixedUnix_;
  static inline std::optional<int> fixedDay_;
};
