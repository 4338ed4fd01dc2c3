// Other arrangements of a level's movable blocks than its designer's, to tell an idea from a
// pixel hunt: random ones on free cells (how many win says how easy the level is) and the
// solution's neighbours, each block one cell off (how many win says how forgiving it is).
#pragma once

#include "core/simpleTable.hpp"
#include "engine/display/geometry.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace game {
class Context;
struct LevelData;
}

namespace levelcheck {

struct SearchSpace {
  std::vector<game::SimpleRecord> solution;
  std::vector<bool> draggable;  // per solution entry: moved to a cell (entries with an angle are also turned)
  std::vector<engine::Point> freeCells;  // centres of the cells a dragged block may stand on
  engine::Point cellSize;
};

// Free cells are the empty ones and those of the movable blocks, whole inside the drag area.
SearchSpace searchSpaceOf(const game::LevelData& level, const std::vector<game::SimpleRecord>& solution,
                          engine::Point dragMin, engine::Point dragMax);

// The level on show, around its movable blocks where they stand now.
SearchSpace searchSpaceOf(const game::Context& context);

// Each arrangement puts the dragged blocks on distinct free cells and turns the entries with an
// angle to a multiple of 15 degrees; the same seed gives the same arrangements.
std::vector<std::string> randomArrangements(const SearchSpace& space, int count, std::uint32_t seed);

// The solution with one entry changed: a dragged block moved one cell in each of the eight
// directions, onto free cells clear of the other blocks, or an entry with an angle turned 15
// degrees either way.
std::vector<std::string> neighbourArrangements(const SearchSpace& space);

// The solution with only its entry `moved` changed: a dragged block on every other free cell
// clear of the other blocks, an entry with an angle at every other multiple of 15 degrees.
std::vector<std::string> singleMoveArrangements(const SearchSpace& space, std::size_t moved);

}  // namespace levelcheck
