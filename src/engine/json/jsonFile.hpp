// Reading JSON text and files. Failures are returned, never thrown: a malformed document, a
// number no double holds or nesting deeper than MAX_DEPTH gives one line naming its source (and
// the line and column where known); the message never quotes the content. Only regular files
// of at most maxBytes are read, so a FIFO or a device never blocks the reader.
#pragma once

#include "engine/core/result.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace engine::json {

inline constexpr int MAX_DEPTH = 256;
inline constexpr std::size_t MAX_FILE_BYTES = 16 * 1024 * 1024;

Result<nlohmann::json> parse(std::string_view text, std::string_view sourceName);
Result<nlohmann::json> loadFile(const std::filesystem::path& file,
                                std::size_t maxBytes = MAX_FILE_BYTES);

}  // namespace engine::json
