// The sprite sheets and animation sets a level names, checked before anything of it is built:
// the sprite cache ends the program on a sheet that does not exist, and an unknown set would
// leave its object blank.
#pragma once

#include "engine/core/result.hpp"

#include <nlohmann/json_fwd.hpp>

namespace game {

class SpriteLoader;

// Every "spriteSheetName" of the tree must name a sheet, and the "idleAnimationName" and
// "appearAnimationName" beside it sets of that sheet. The sheets found stay cached.
engine::Result<> checkLevelSheets(const nlohmann::json& tree, SpriteLoader& sprites);

}  // namespace game
