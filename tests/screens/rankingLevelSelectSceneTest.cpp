#include "screens/rankingLevelSelectScene.hpp"

#include "rankingFixture.hpp"
#include "support/logCapture.hpp"

#include <set>

namespace {

using game::RankingLevelSelectScene;

class rankingLevelSelect : public testing_support::RankingFixture {
 protected:
  // A world of nullopt leaves the parameter out altogether, which is a different case from a world
  // the game does not have. An empty back is left out too, so the grid has to fall back on its own
  // choice.
  RankingLevelSelectScene& openGrid(std::optional<std::string> world, const std::string& back = "") {
    engine::Event params;
    if (world) params.set("world", *world);
    if (!back.empty()) params.set("back", back);
    open(RankingLevelSelectScene::NAME, params);
    return *scene<RankingLevelSelectScene>(RankingLevelSelectScene::NAME);
  }
};

TEST_F(rankingLevelSelect, aWorldOfTwentyFiveLevelsIsFiveRowsOfFiveWithNumbersOnOpenLevelsOnly) {
  earnStars(3);  // 1-1 to 1-3 open, the rest locked
  auto& grid = openGrid("1");
  const auto tiles = grid.tiles();
  ASSERT_EQ(tiles.size(), 25u);
  // Sets fold equal coordinates together, so 25 tiles must leave exactly five x and five y values.
  // Columns are 61 apart (38 + 4 * 61 = 282) and rows 70 apart (85 + 4 * 70 = 365).
  std::set<float> columns, rows;
  for (const auto* tile : tiles) {
    columns.insert(tile->x());
    rows.insert(tile->y());
  }
  EXPECT_EQ(columns, (std::set<float>{38, 99, 160, 221, 282}));
  EXPECT_EQ(rows, (std::set<float>{85, 155, 225, 295, 365}));
  const auto numbers = grid.numbers();
  ASSERT_EQ(numbers.size(), 3u);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_EQ(numbers[i]->text(), std::to_string(i + 1));
    EXPECT_FLOAT_EQ(numbers[i]->y(), tiles[i]->y() - 4);
  }
  ASSERT_EQ(grid.targets().size(), 3u);
  EXPECT_EQ(grid.targets().back().levelId, "1-3");
}

TEST_F(rankingLevelSelect, pickingAnOpenLevelOpensTheHubOfItsBoard) {
  earnStars(2);
  openGrid("1", game::MainScene::NAME);
  tap(99, 85);  // 1-2
  tap(160, 85);  // 1-3 is locked: nothing
  EXPECT_EQ(sounds.back(), "stamp");
  wait(700);
  ASSERT_EQ(shown(), game::PlatformScene::NAME);
  // The level id 1-2 turns into the board id global.1.2, with a dot in place of the dash.
  EXPECT_EQ(scene<game::PlatformScene>(game::PlatformScene::NAME)->leaderboard(), "global.1.2");
  EXPECT_EQ(context.gameConfiguration.runtimeConfiguration.currentLevel, "1-2");
  EXPECT_EQ(calls, std::vector<std::string>{"getRanks:global.1.2"});
  // The hub was opened without an opener: its back is this grid, of the same world.
  tap(game::TouchZones::BACK.x, game::TouchZones::BACK.y);
  wait(300);
  ASSERT_EQ(shown(), RankingLevelSelectScene::NAME);
  EXPECT_EQ(scene<RankingLevelSelectScene>(RankingLevelSelectScene::NAME)->tiles().size(), 25u);  // built once, not twice
  tap(RankingLevelSelectScene::BACK_ZONE.x, RankingLevelSelectScene::BACK_ZONE.y);
  wait(300);
  EXPECT_EQ(shown(), game::MainScene::NAME);  // still the screen that first opened it
}

TEST_F(rankingLevelSelect, withoutAWorldOfTheGameItShowsTheFirstWorldAndSaysSo) {
  for (const std::optional<std::string>& world : {std::optional<std::string>(), std::optional<std::string>("global"),
                                                 std::optional<std::string>("9"), std::optional<std::string>("../1")}) {
    go(game::MainScene::NAME);
    // Made anew in each round, so the count of one below holds for that world alone.
    testing_support::LogCapture log;
    auto& grid = openGrid(world);
    EXPECT_EQ(grid.world(), 1) << world.value_or("none");
    EXPECT_EQ(grid.tiles().size(), 25u);
    EXPECT_EQ(log.countContaining("showing world 1"), 1u);
  }
}

TEST_F(rankingLevelSelect, backGoesToTheOpenerOrTheLevelList) {
  for (const std::string& back : {std::string(), std::string(game::MainScene::NAME)}) {
    go(game::MainScene::NAME);
    openGrid("2", back);
    tap(RankingLevelSelectScene::BACK_ZONE.x, RankingLevelSelectScene::BACK_ZONE.y);
    wait(300);
    EXPECT_EQ(shown(), back.empty() ? game::LevelSelectionScene::NAME : back);
  }
}

}  // namespace
