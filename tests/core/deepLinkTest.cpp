/*
 * Runs a table of link ids through readLeaderboardLink and compares each answer with the board
 * expected: all worlds, one world or one level. Ids that name no board must give an empty result.
 */
#include "core/deepLink.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using game::LeaderboardLink;
using Kind = LeaderboardLink::Kind;

struct Case {
  const char* id;
  // Empty when the id must be refused. A level board carries its world twice: "global.2.7" gives 2
  // and "2-7".
  std::optional<LeaderboardLink> link;
};

const Case CASES[] = {
    {"global", LeaderboardLink{Kind::ALL_WORLDS, 0, ""}},
    {"global.3", LeaderboardLink{Kind::WORLD, 3, ""}},
    {"global.1", LeaderboardLink{Kind::WORLD, 1, ""}},
    {"global.2.7", LeaderboardLink{Kind::LEVEL, 2, "2-7"}},
    {"global.1.25", LeaderboardLink{Kind::LEVEL, 1, "1-25"}},
    {"global.4.24", LeaderboardLink{Kind::LEVEL, 4, "4-24"}},
    // Not boards of this game.
    {"global.12", std::nullopt},  // nine characters: would be level "12"
    {"global.5", std::nullopt},
    {"global.0", std::nullopt},
    {"global.x", std::nullopt},
    {"global.4.25", std::nullopt},
    {"global.1.26", std::nullopt},
    {"global.1.0", std::nullopt},
    {"global.02.7", std::nullopt},
    {"global.2.07", std::nullopt},
    {"global.2.7.1", std::nullopt},
    {"global.", std::nullopt},
    {"global.-1", std::nullopt},
    {"xglobal.2.7", std::nullopt},
    {"GLOBAL", std::nullopt},
    {"", std::nullopt},
    {"global.2.7/../../x", std::nullopt},
};

TEST(deepLink, readsOnlyBoardsOfTheCatalogue) {
  // The id is printed with a mismatch, since the loop goes on after one.
  for (const auto& c : CASES) EXPECT_EQ(game::readLeaderboardLink(c.id), c.link) << c.id;
}

}  // namespace
