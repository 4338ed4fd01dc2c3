// Reading JSON text and files. Failures are returned, never thrown: a malformed document gives
// an error naming its source and the line and column; the message never quotes the content.
#pragma once

#include "engine/core/result.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string_view>

namespace engine::json {

Result<nlohmann::json> parse(std::string_view text, std::string_view sourceName);
Result<nlohmann::json> loadFile(const std::filesystem::path& file);

}  // namespace engine::json
