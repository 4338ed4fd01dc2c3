// The game data's form of a body ("physicsOptions"): one element, or a list of elements, each
// with `shape` (a flat x, y list in points), `radius`, `bounce`, `friction`, `density`,
// `isSensor` and `filter` {categoryBits, maskBits, groupIndex}. null counts as absent.
#pragma once

#include "engine/physics/bodyDef.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// nullopt, with one error line naming `where` and the key, for a malformed element.
std::optional<std::vector<BodyElement>> parseBodyElements(const nlohmann::json& physicsOptions,
                                                          std::string_view where);
// "static", "kinematic" or "dynamic".
std::optional<BodyType> parseBodyType(std::string_view text);

}  // namespace engine
