/*
 * Checks in both directions the text mapping between level ids such as "4-3" and leaderboard ids
 * such as "global.4.3", and that the world number comes out with or without a level part.
 */
#include "online/leaderboardIds.hpp"

#include <gtest/gtest.h>

namespace {

TEST(leaderboardIds, levelIdsAndLeaderboardIdsTurnIntoEachOther) {
  struct Case {
    const char* level;
    const char* leaderboard;
  };
  const Case CASES[] = {{"1-12", "global.1.12"}, {"4-3", "global.4.3"}, {"", "global."}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(game::levelIdToLeaderboardId(c.level), c.leaderboard);
    EXPECT_EQ(game::leaderboardIdToLevelId(c.leaderboard), c.level);
  }
  EXPECT_EQ(game::leaderboardIdToWorldId("global.3.12"), "3");
  EXPECT_EQ(game::leaderboardIdToWorldId("global.3"), "3");
}

}  // namespace
