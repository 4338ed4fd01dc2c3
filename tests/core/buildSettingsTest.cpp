/*
 * Checks how the build settings are read from environment variables and how the text of a
 * scrambler key is parsed. The tests that read settings first point XDG_CONFIG_HOME at a fresh
 * temporary folder, so the user's own configuration folder does not decide the result.
 */
#include "core/buildSettings.hpp"

#include "support/logCapture.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::ScopedEnv;

TEST(buildSettings, emptyUnlessConfigured) {
  testing_support::TempFolder config;
  ScopedEnv home("XDG_CONFIG_HOME", config.path().string());
  ScopedEnv secret("QUORZEL_CLIENT_SECRET", std::nullopt);
  ScopedEnv id("QUORZEL_CLIENT_ID", std::nullopt);
  const auto settings = game::BuildSettings::read();
  EXPECT_TRUE(settings.clientId.empty());
  EXPECT_TRUE(settings.clientSecret.empty());
  EXPECT_TRUE(settings.chartboostAppId.empty());
}

TEST(buildSettings, theClientSecretIsRecoveredWithItsKey) {
  const game::ScramblerKey key = {4, 9, 1, 30, 5};
  const std::string scrambled = game::crypt("s3cret-Value", key);
  testing_support::TempFolder config;
  ScopedEnv home("XDG_CONFIG_HOME", config.path().string());
  ScopedEnv secret("QUORZEL_CLIENT_SECRET", scrambled);
  {
    // The inner block ends this variable's scope, so the good key is gone before the short one is
    // set below.
    ScopedEnv keyText("QUORZEL_CLIENT_SECRET_KEY", "4,9,1,30,5");
    EXPECT_EQ(game::BuildSettings::read().clientSecret, "s3cret-Value");
  }
  // Three numbers do not make a key, and the secret then reads as empty instead of as scrambled
  // text.
  ScopedEnv badKey("QUORZEL_CLIENT_SECRET_KEY", "4,9,1");
  EXPECT_TRUE(game::BuildSettings::read().clientSecret.empty());
}

TEST(buildSettings, theDeveloperSwitchIsZeroOneOrTwo) {
  struct Case {
    const char* text;
    int debug;
    std::size_t lines;
  };
  // Empty text counts as 0 without a log line, while "2; rm" shows that a valid first digit is not
  // enough.
  constexpr Case CASES[] = {{"2", 2, 0}, {"1", 1, 0}, {"0", 0, 0}, {"", 0, 0},
                            {"3", 0, 1}, {"-1", 0, 1}, {"two", 0, 1}, {"2; rm", 0, 1}};
  testing_support::TempFolder config;
  ScopedEnv home("XDG_CONFIG_HOME", config.path().string());
  for (const Case& c : CASES) {
    ScopedEnv debug("QUORZEL_DEBUG", c.text);
    const testing_support::LogCapture log;
    EXPECT_EQ(game::BuildSettings::read().debug, c.debug) << c.text;
    EXPECT_EQ(log.captured().size(), c.lines) << c.text;
  }
}

TEST(buildSettings, scramblerKeyText) {
  EXPECT_EQ(game::parseScramblerKey("1,2,3,4,5"), (game::ScramblerKey{1, 2, 3, 4, 5}));
  // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
  // int.
  EXPECT_EQ(game::parseScramblerKey("-2147483648,2147483647,0,-1,5"),
            (game::ScramblerKey{-2147483647 - 1, 2147483647, 0, -1, 5}));
  for (const char* bad : {"", "1,2,3,4", "1,2,3,4,5,6", "1,2,x,4,5", "1,2,3,4,", "1,,3,4,5",
                          "-2147483649,2,3,4,5", "1,2,3,4,2147483648", "1,2,3,4,1e3", "1,2,3,4, 5"}) {
    EXPECT_EQ(game::parseScramblerKey(bad), std::nullopt) << bad;
  }
}

}  // namespace
