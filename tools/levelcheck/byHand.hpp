// Lays an arrangement out as a player's finger does, through the App's input layer: for each
// entry a touch that begins on the block where it stands, moves in steps to the entry's place
// (or circles around the block by the entry's angle) and ends; then a tap on the launch button.
// Nothing is placed directly, so an arrangement a player cannot reach is not reached here either.
#pragma once

#include "core/simpleTable.hpp"

#include <string>
#include <vector>

namespace engine {
class App;
}
namespace game {
class Context;
}

namespace levelcheck {

// The point of the drag handler's grid at or below `v`, where a dragged block comes to rest.
float dragGridBelow(float v);

// Each entry that ends elsewhere than asked gives one warning line naming the level and the block.
void layOutByHand(engine::App& app, game::Context& context, const std::string& levelId,
                  const std::vector<game::SimpleRecord>& entries);

// False (with one warning line) when the level shows no launch button.
bool tapLaunchButton(engine::App& app, game::Context& context, const std::string& levelId);

}  // namespace levelcheck
