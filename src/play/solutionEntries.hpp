// A stored or shipped block arrangement turned into entries that can be laid out on the level
// on show: an entry needs an id and a place (x and y) or an angle, and keeps only what its
// block may do (a place for a draggable block, an angle for a rotatable one).
#pragma once

#include "core/simpleTable.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LevelSolutions;

struct UsableSolution {
  std::vector<SimpleRecord> entries;
  std::size_t dropped = 0;  // entries left out as malformed or for blocks that cannot move
};

// The entries that have a whole id and a place or an angle, whatever the level allows.
UsableSolution wellFormedSolutionEntries(std::string_view text);
UsableSolution usableSolutionEntries(std::string_view text, const LevelSolutions& level);

// What to lay out of a solution, with a warning on `what` (e.g. "pause: the stored solution of
// level 1-2") for entries left out. None, and nothing should be laid out, when there is no
// solution or it has entries and none of them is usable.
std::optional<std::vector<SimpleRecord>> entriesToLayOut(const std::optional<std::string>& text,
                                                         const LevelSolutions& level, std::string_view what);

}  // namespace game
