/*
 * Drives the profiler with a settable clock and checks the times it logs.
 */
#include "core/profiler.hpp"

#include "support/logCapture.hpp"

#include <gtest/gtest.h>

namespace {

TEST(profiler, eachTickPrintsTheTimeSinceTheLastTickAndSinceItWasMade) {
  double now = 1000;
  // The clock starts at 1000, so a first total of 250 shows counting from construction; the second
  // is 250 + 40.
  game::Profiler profiler([&now] { return now; });
  const testing_support::LogCapture log;
  now += 250;
  profiler.addTick("levels");
  now += 40;
  profiler.addTick("stars");
  ASSERT_EQ(log.captured().size(), 2u);
  EXPECT_NE(log.captured()[0].find("--->[levels]\tdiff: 250 \t| cumul \t250"), std::string::npos) << log.captured()[0];
  EXPECT_NE(log.captured()[1].find("--->[stars]\tdiff: 40 \t| cumul \t290"), std::string::npos) << log.captured()[1];
}

}  // namespace
