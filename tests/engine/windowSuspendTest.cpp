// A suspended window keeps its picture: it is drawn again while the clock stands still.
#include "engine/app/app.hpp"

#include <gtest/gtest.h>

namespace {

TEST(windowSuspend, aSuspendedWindowIsDrawnAgainWithoutATick) {
  engine::App app({.headless = false, .windowWidth = 320, .windowHeight = 480});
  app.advance(1);
  app.systemEvent("applicationSuspend");
  ASSERT_TRUE(app.isSuspended());
  const auto frame = app.frame();
  const auto drawn = app.framesDrawn();
  app.restWhileSuspended();
  app.restWhileSuspended();
  EXPECT_EQ(app.framesDrawn(), drawn + 2);
  EXPECT_EQ(app.frame(), frame) << "no tick while suspended";
}

}  // namespace
