/*
 * Checks how the search space of a level is derived and how arrangements are made from it, both at
 * random and as neighbours of the solution. The first test loads a real test level; the others use
 * a small hand-made space that they extend or empty. Arrangements come back as serialized text, so
 * they are parsed to inspect single entries and compared as strings to find repeats.
 */
#include "buildPaths.hpp"
#include "levelcheck/arrangementSearch.hpp"

#include "core/context.hpp"
#include "play/levelData.hpp"
#include "support/tempResources.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace {

using game::SimpleRecord;
using levelcheck::SearchSpace;

// Half a point of tolerance absorbs float rounding and is far below the distance between cells.
bool sameCell(engine::Point a, engine::Point b) { return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f; }

bool contains(const std::vector<engine::Point>& cells, engine::Point p) {
  return std::any_of(cells.begin(), cells.end(), [&](engine::Point cell) { return sameCell(cell, p); });
}

// Three free cells in a row and one below the first; one dragged block, one canon turned.
SearchSpace smallSpace() {
  // In order: the solution's entries, which of them may be dragged, the free cells and the cell
  // size. The first two lists run in parallel, so a test that adds an entry must also add its
  // flag.
  return {{{{"id", 1}, {"x", 48}, {"y", 48}}, {{"id", 2}, {"angle", 90}}},
          {true, false},
          {{48, 48}, {80, 48}, {112, 48}, {48, 80}},
          {32, 32}};
}

TEST(arrangementSearch, freeCellsAreTheEmptyAndMovableOnesInsideTheDragArea) {
  testing_support::TempResources resources;
  std::filesystem::copy(std::filesystem::path(QUORZEL_TEST_DATA_DIR) / "levels", resources.path(),
                        std::filesystem::copy_options::recursive);
  engine::App app({.headless = true, .resourceFolder = resources.path()});
  game::Context context(app);
  // 38-point cells, ten by fifteen, centred: the first cell's centre lies at (-11, -26).
  const auto level = game::loadLevelData("worlds.1.1-2", context.kinds);
  ASSERT_TRUE(level) << level.error();
  // The row comes first, both counted from 0: row 8 gives y -26 + 8 * 38 = 278, and column 4 gives
  // x -11 + 4 * 38 = 141.
  const engine::Point fixedCell = level->cellCentre(8, 4);
  ASSERT_TRUE(sameCell(fixedCell, {141, 278}));
  const engine::Point movableCell = level->cellCentre(2, 3);

  const auto space = levelcheck::searchSpaceOf(*level, {{{"id", 1}, {"x", 100}, {"y", 200}}, {{"id", 2}}}, {0, 0}, {320, 390});
  EXPECT_EQ(space.draggable, (std::vector<bool>{true, false})) << "the fixed piece and an entry without a place stay";
  EXPECT_FALSE(contains(space.freeCells, fixedCell));
  EXPECT_TRUE(contains(space.freeCells, movableCell)) << "a movable block leaves its cell free";
  EXPECT_TRUE(contains(space.freeCells, level->cellCentre(8, 3)));
  for (const engine::Point cell : space.freeCells) {
    // 19 is half of a 38-point cell, so the whole block has to fit, not just its centre.
    EXPECT_TRUE(cell.x - 19 >= 0 && cell.x + 19 <= 320 && cell.y - 19 >= 0 && cell.y + 19 <= 390)
        << "a block on (" << cell.x << ", " << cell.y << ") would stick out of the drag area";
  }
}

TEST(arrangementSearch, randomArrangementsUseDistinctFreeCellsAndWholeTurns) {
  SearchSpace space = smallSpace();
  space.solution.push_back({{"id", 1}, {"x", 80}, {"y", 48}});
  space.draggable.push_back(true);
  const auto arrangements = levelcheck::randomArrangements(space, 30, 7);
  ASSERT_EQ(arrangements.size(), 30u);
  std::set<std::string> distinct;
  for (const std::string& text : arrangements) {
    const auto entries = game::unserializeSimpleTable(text);
    ASSERT_EQ(entries.size(), 3u) << text;
    const engine::Point first{static_cast<float>(entries[0].at("x")), static_cast<float>(entries[0].at("y"))};
    const engine::Point second{static_cast<float>(entries[2].at("x")), static_cast<float>(entries[2].at("y"))};
    EXPECT_TRUE(contains(space.freeCells, first) && contains(space.freeCells, second)) << text;
    EXPECT_FALSE(sameCell(first, second)) << text;
    EXPECT_FALSE(entries[1].contains("x")) << "the turned-only canon keeps its place: " << text;
    EXPECT_EQ(std::fmod(entries[1].at("angle"), 15.0), 0.0) << text;
    distinct.insert(text);
  }
  // Thirty draws may repeat one another, so only a modest variety is required.
  EXPECT_GT(distinct.size(), 5u) << "the arrangements vary";
  EXPECT_EQ(levelcheck::randomArrangements(space, 30, 7), arrangements) << "a seed repeats its arrangements";
  EXPECT_NE(levelcheck::randomArrangements(space, 30, 8), arrangements);
}

TEST(arrangementSearch, moreBlocksThanFreeCellsGiveNoArrangement) {
  SearchSpace space = smallSpace();
  // One block is still draggable but has no cell to go to; the result is an empty list, not
  // arrangements with the block left out.
  space.freeCells.resize(0);
  EXPECT_TRUE(levelcheck::randomArrangements(space, 10, 1).empty());
}

TEST(arrangementSearch, neighboursMoveOneBlockOneCellOrTurnOneEntry) {
  SearchSpace space = smallSpace();
  // A second block on the middle cell: neither may move onto the other's cell.
  space.solution.push_back({{"id", 3}, {"x", 80}, {"y", 48}});
  space.draggable.push_back(true);
  std::set<std::string> expected;
  // Overlays the changed keys on a copy of the solution, so the other entries and values must come
  // back untouched.
  auto with = [&](std::size_t entry, SimpleRecord change) {
    auto arrangement = space.solution;
    for (const auto& [key, value] : change) arrangement[entry][key] = value;
    expected.insert(game::serializeSimpleTable(arrangement));
  };
  // The cell to the right, (80, 48), is taken by the second block, which leaves only the one
  // below.
  with(0, {{"x", 48}, {"y", 80}});
  // Turns go one 15-degree step either way from 90.
  with(1, {{"angle", 75}});
  with(1, {{"angle", 105}});
  with(2, {{"x", 112}, {"y", 48}});
  // This cell lies diagonally from (80, 48), so a step may change column and row at once.
  with(2, {{"x", 48}, {"y", 80}});
  const auto neighbours = levelcheck::neighbourArrangements(space);
  EXPECT_EQ(std::set<std::string>(neighbours.begin(), neighbours.end()), expected);
  // The set hides repeats; equal sizes show that no neighbour is listed twice.
  EXPECT_EQ(neighbours.size(), expected.size());
}

}  // namespace
