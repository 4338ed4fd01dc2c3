/*
 * Checks a timestamp built from wall clock seconds and the run clock's last three millisecond
 * digits, with both clocks read from local variables.
 */
#include "core/preciseClock.hpp"

#include <gtest/gtest.h>

namespace {

TEST(preciseClock, secondsTimesThousandPlusRunClockDigits) {
  std::int64_t seconds = 1000;
  double runMs = 12345.9;
  game::PreciseClock clock([&] { return seconds; }, [&] { return runMs; });
  // 12345.9 ms contributes 345, giving 1000 * 1000 + 345.
  EXPECT_EQ(clock.getPreciseTimeStamp(), 1000345);
}

TEST(preciseClock, neverGoesBackwardsWithinARun) {
  std::int64_t seconds = 1000;
  double runMs = 900;
  game::PreciseClock clock([&] { return seconds; }, [&] { return runMs; });
  EXPECT_EQ(clock.getPreciseTimeStamp(), 1000900);
  runMs = 1100;  // the run clock wrapped its three digits before the wall clock's second ended
  // The new sum would be 1000100, so the earlier, larger stamp is repeated.
  EXPECT_EQ(clock.getPreciseTimeStamp(), 1000900);
  seconds = 1001;
  runMs = 1150;
  EXPECT_EQ(clock.getPreciseTimeStamp(), 1001150);
}

}  // namespace
