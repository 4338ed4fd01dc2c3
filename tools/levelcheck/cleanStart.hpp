// quorzel-levelcheck --audit: whether a level starts clean, read from the level on show before
// anything moved. A player must see every piece whole and apart at the start.
#pragma once

#include <string>
#include <vector>

namespace game {
class Context;
}

namespace levelcheck {

// One line per fault: two grid objects whose own-size boxes overlap, an object under a side
// wall, the header or the footer picture, a movable block on or below the barrier line, the two
// teleports of a pair of different sizes.
std::vector<std::string> startFaults(const game::Context& context);

}  // namespace levelcheck
