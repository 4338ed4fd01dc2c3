// Run once more by ctest under a user whose settings file and environment name a score service
// and the developer start: the tests must find the game as a fresh install sees it all the same.
#include "core/buildSettings.hpp"
#include "core/context.hpp"
#include "engine/app/app.hpp"

#include <gtest/gtest.h>

namespace {

TEST(userSettings, theTestsNeverSeeTheSettingsOfTheUserRunningThem) {
  const auto settings = game::BuildSettings::read();
  EXPECT_EQ(settings.scoreServiceHost, "");
  EXPECT_EQ(settings.clientId, "");
  EXPECT_EQ(settings.debug, 0);
  engine::App app;
  game::Context context{app};
  EXPECT_EQ(context.online, nullptr);
}

}  // namespace
