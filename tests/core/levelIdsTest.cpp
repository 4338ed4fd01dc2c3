/*
 * Checks the pure functions that take level ids of the form world-level apart, step to the next
 * level and accept or refuse ids and worlds given as text.
 */
#include "core/levelIds.hpp"

#include <gtest/gtest.h>

namespace {

using game::getLevelNumber;
using game::getNextLevelId;

// World 1 rolls over after level 25, so "1-25" leads to "2-1", while world 4 ends at 24 and has no
// successor. An id that belongs to another world, such as "1-5" in world 2, gives nothing.
TEST(levelIds, nextLevelAtWorldEdges) {
  struct Case {
    int world;
    const char* id;
    std::optional<int> nextWorld;
    const char* nextId;
  };
  const Case cases[] = {
      {1, "1-7", 1, "1-8"},   {1, "1-24", 1, "1-25"}, {1, "1-25", 2, "2-1"},
      {2, "2-1", 2, "2-2"},   {3, "3-25", 4, "4-1"},  {4, "4-23", 4, "4-24"},
      {4, "4-24", {}, ""},    {1, "1-3-old", {}, ""}, {5, "5-1", {}, ""},
      {2, "1-5", {}, ""},
  };
  for (const auto& c : cases) {
    const auto next = getNextLevelId(c.world, c.id);
    // Stops the test on a mismatch, so both optionals hold a value when they are read below.
    ASSERT_EQ(next.has_value(), c.nextWorld.has_value()) << c.id;
    if (!next) continue;
    EXPECT_EQ(next->world, *c.nextWorld) << c.id;
    EXPECT_EQ(next->levelId, c.nextId) << c.id;
  }
}

TEST(levelIds, levelNumberAndWorldNumber) {
  EXPECT_EQ(getLevelNumber("1-12", 1), 12);
  EXPECT_EQ(getLevelNumber("2-4", 1), std::nullopt);
  EXPECT_EQ(getLevelNumber("1-3-old", 1), std::nullopt);
  EXPECT_EQ(game::getWorldNumber("3-14"), 3);
  EXPECT_EQ(game::getWorldNumber("x-1"), std::nullopt);
  EXPECT_EQ(game::getLevelPath(1, "1-12"), "worlds.1.1-12");
  EXPECT_EQ(game::getLevelPath("2", "2-3"), "worlds.2.2-3");
}

TEST(levelIds, catalogueForm) {
  for (const char* id : {"1-1", "1-25", "3-25", "4-24"}) EXPECT_TRUE(game::isCatalogueLevelId(id)) << id;
  // Besides ids out of range, other spellings of a valid level are refused, such as "01-1" or
  // "+1-1".
  for (const char* id : {"4-25", "0-1", "5-1", "1-0", "1-26", "1-1-old", "1-", "-1", "../1-1", "1-1 ",
                          "01-1", "1-01", "+1-1", "1-+1"}) {
    EXPECT_FALSE(game::isCatalogueLevelId(id)) << id;
  }
  EXPECT_EQ(game::parseWorld("2"), 2);
  EXPECT_EQ(game::parseWorld("5"), std::nullopt);
  EXPECT_EQ(game::parseWorld("2a"), std::nullopt);
}

}  // namespace
