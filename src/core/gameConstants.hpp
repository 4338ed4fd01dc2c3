// The game constants that level data names as "$NAME" (physics materials, forces, the content
// size), looked up when a level is read.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace game {

// Nothing for a name that is no constant of the game.
std::optional<nlohmann::json> gameConstant(std::string_view name);

}  // namespace game
