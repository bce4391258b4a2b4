// DeviceTime: reads the system clock unless a test has fixed the values.
#include "game/platform/DeviceTime.h"

#include <ctime>

// Returns the values fixed by a test where they are set, and otherwise reads the system clock. The
// day is derived from UnixNow, so it follows a fixed time as well.
int64_t DeviceTime::UnixNow() {
  if (fixedUnix_) return *fixedUnix_;
  return static_cast<int64_t>(std::time(nullptr));
}

int DeviceTime::DayOfYear() {
  if (fixedDay_) return *fixedDay_;
  const std::time_t now = static_cast<std::time_t>(UnixNow());
  std::tm local{};
  // A time that cannot be converted counts as day 1.
  if (!localtime_r(&now, &local)) return 1;
  // tm_yday starts at 0, so 1 January gives 1.
  return local.tm_yday + 1;
}

void DeviceTime::SetFixedUnixTime(int64_t unixSeconds) { fixedUnix_ = unixSeconds; }

void DeviceTime::AdvanceFixed(int64_t seconds) { fixedUnix_ = UnixNow() + seconds; }

void DeviceTime::SetFixedDayOfYear(int dayOfYear) { fixedDay_ = dayOfYear; }

void DeviceTime::ClearFixed() {
  fixedUnix_.reset();
  fixedDay_.reset();
}
