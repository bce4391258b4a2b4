// DeviceTime: a fixed Unix time fixes the local date it falls on, a fixed day overrides it, and
// moving the fixed clock moves the date across a new year.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "game/platform/DeviceTime.h"

namespace {

class DeviceTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    DeviceTime::ClearFixed();
    if (savedTz_)
      setenv("TZ", savedTz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> savedTz_;
};

TEST_F(DeviceTimeTest, TheFixedClockGivesItsDateAndMovesAcrossANewYear) {
  // 2024-12-31 23:30:00 UTC: the last day of a leap year.
  constexpr int64_t kLastHalfHour = 1'735'687'800;
  DeviceTime::SetFixedUnixTime(kLastHalfHour);
  EXPECT_EQ(DeviceTime::UnixNow(), kLastHalfHour);
  EXPECT_EQ(DeviceTime::DayOfYear(), 366);
  DeviceTime::AdvanceFixed(1800);
  EXPECT_EQ(DeviceTime::UnixNow(), kLastHalfHour + 1800);
  EXPECT_EQ(DeviceTime::DayOfYear(), 1) << "midnight: a new year";
  DeviceTime::AdvanceFixed(-3600);
  EXPECT_EQ(DeviceTime::DayOfYear(), 366) << "set back an hour";
  DeviceTime::SetFixedDayOfYear(200);
  EXPECT_EQ(DeviceTime::DayOfYear(), 200) << "a fixed day wins";
  EXPECT_EQ(DeviceTime::UnixNow(), kLastHalfHour - 1800);
}

TEST_F(DeviceTimeTest, UnfixedItFollowsTheSystemClock) {
  DeviceTime::ClearFixed();
  const int64_t before = static_cast<int64_t>(std::time(nullptr));
  const int64_t now = DeviceTime::UnixNow();
  EXPECT_GE(now, before);
  EXPECT_LE(now, before + 5);
  // The local day of the system clock (either side of a midnight that falls inside the test).
  const auto localDay = [](std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_yday + 1;
  };
  const int dayBefore = localDay(std::time(nullptr));
  const int day = DeviceTime::DayOfYear();
  const int dayAfter = localDay(std::time(nullptr));
  EXPECT_TRUE(day == dayBefore || day == dayAfter)
      << day << " is neither " << dayBefore << " nor " << dayAfter;
}

}  // namespace
