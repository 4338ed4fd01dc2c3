// The game data's form of a body ("physicsOptions"): one element, or a list of elements, each
// with `shape` (a flat x, y list in points), `radius`, `bounce`, `friction`, `density`,
// `isSensor` and `filter` {categoryBits, maskBits, groupIndex}. null counts as absent.
#pragma once

#include "engine/core/result.hpp"
#include "engine/physics/bodyDef.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// A value of the wrong type takes the default with a warning; a malformed shape, filter bits out
// of range or an element that is not a table refuse the whole body, for the caller to report
// with its level and key.
Result<std::vector<BodyElement>> parseBodyElements(const nlohmann::json& physicsOptions);
// "static", "kinematic" or "dynamic".
std::optional<BodyType> parseBodyType(std::string_view text);

}  // namespace engine
