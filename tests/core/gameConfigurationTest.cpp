/*
 * Checks the game's settings records: the text filter for a world's levels, the choice of world,
 * the one-time notice of an unlocked world, and the switches a remote answer sets. An ad switch
 * depends on earlier answers, so a later one cannot turn it on again once it is off or empty.
 */
#include "core/gameConfiguration.hpp"

#include <gtest/gtest.h>

namespace {

TEST(gameConfiguration, levelFilterOfAWorld) {
  EXPECT_EQ(game::GameConfiguration::levelFilter(2), "level-%-2-%");
}

TEST(gameConfiguration, selectedWorldAcceptsNumberOrText) {
  game::RuntimeConfiguration record;
  EXPECT_TRUE(record.setSelectedWorld("2"));
  EXPECT_EQ(record.selectedWorld, 2);
  // Unreadable or out-of-range text is refused, and the world chosen before stays.
  EXPECT_FALSE(record.setSelectedWorld("two"));
  EXPECT_FALSE(record.setSelectedWorld("9"));
  EXPECT_EQ(record.selectedWorld, 2);
  record.setSelectedWorld(3);
  EXPECT_EQ(record.selectedWorld, 3);
}

TEST(gameConfiguration, newWorldUnlockedIsConsumedOnce) {
  game::RuntimeConfiguration record;
  record.newWorldUnlocked = 2;
  // Taking the value also empties it.
  EXPECT_EQ(record.takeNewWorldUnlocked(), 2);
  EXPECT_EQ(record.takeNewWorldUnlocked(), std::nullopt);
}

TEST(gameConfiguration, remoteConfiguration) {
  struct Case {
    game::RemoteConfiguration remote;
    std::optional<bool> banner, interstitial;
    bool scoreflex;
  };
  const Case cases[] = {
      {{}, std::nullopt, std::nullopt, false},  // missing switches empty; a missing score-service one is off
      {{false, true, true}, false, true, true},
      {{true, false, false}, true, false, false},
  };
  for (const auto& c : cases) {
    // A fresh record each round, since answers build on one another.
    game::GameConfiguration config;
    config.applyRemoteConfiguration(c.remote);
    EXPECT_EQ(config.showAdBanner, c.banner);
    EXPECT_EQ(config.showAdInterstitial, c.interstitial);
    EXPECT_EQ(config.enableScoreflex, c.scoreflex);
  }
  game::GameConfiguration config;
  config.applyRemoteConfiguration({false, false, true});
  config.applyRemoteConfiguration({true, true, true});  // once off, the ads stay off
  EXPECT_EQ(config.showAdBanner, false);
  EXPECT_EQ(config.showAdInterstitial, false);

  // An empty switch stays empty, whatever later answers say.
  game::GameConfiguration emptied;
  // The banner stays empty even against a later false, while the interstitial, on in both answers,
  // stays on.
  emptied.applyRemoteConfiguration({std::nullopt, true, true});
  emptied.applyRemoteConfiguration({false, true, true});
  EXPECT_EQ(emptied.showAdBanner, std::nullopt);
  EXPECT_EQ(emptied.showAdInterstitial, true);
}

}  // namespace
