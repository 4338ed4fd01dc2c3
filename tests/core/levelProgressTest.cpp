/*
 * Checks that the furthest level is chosen by its world and level numbers, not by list order or
 * text, and that the list of coming levels stops where the catalogue does.
 */
#include "core/levelProgress.hpp"

#include <gtest/gtest.h>

namespace {

TEST(levelProgress, furthestLevelWhateverTheStorageOrder) {
  const auto max = game::getMaxLevelId({"1-1", "1-2", "1-3", "1-4", "1-5", "1-6", "2-1", "1-7"});
  EXPECT_EQ(max.levelId, "2-1");
  EXPECT_EQ(max.world, 2);
  EXPECT_EQ(max.level, 1);
  EXPECT_EQ(game::getMaxLevelId({"1-1", "1-10", "1-9"}).levelId, "1-10");
  // 9-99, 4-25 and 1-3-old are no catalogue ids, so 1-1 remains.
  EXPECT_EQ(game::getMaxLevelId({"1-1", "9-99", "4-25", "1-3-old"}).levelId, "1-1");
}

TEST(levelProgress, nextLevelsNeverPassTheCatalogue) {
  EXPECT_EQ(game::getNextLevelIds({"1-1", "1-23"}, 5),
            (std::vector<std::string>{"1-24", "1-25", "2-1", "2-2", "2-3"}));
  EXPECT_TRUE(game::getNextLevelIds({"4-24"}, 10).empty());
  EXPECT_EQ(game::getNextLevelIds({"4-22"}, 10), (std::vector<std::string>{"4-23", "4-24"}));
}

}  // namespace
