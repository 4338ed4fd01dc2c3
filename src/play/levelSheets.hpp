// The sprite sheets and animation sets a level names, checked before anything of it is built:
// a sheet that does not exist or an unknown set would leave its object blank.
#pragma once

#include "engine/core/result.hpp"

#include <nlohmann/json_fwd.hpp>

namespace game {

class SpriteLoader;

// Every "spriteSheetName" of the tree must name a sheet, and the "idleAnimationName" and
// "appearAnimationName" beside it sets of that sheet; every beam of "killerLaser" must name
// one. The sheets found stay cached.
engine::Result<> checkLevelSheets(const nlohmann::json& tree, SpriteLoader& sprites);

}  // namespace game
