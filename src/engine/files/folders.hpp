// The game's folders: resources (read-only data shipped with the build), documents (the save
// file) and temporary files. Names that come from data are joined so that they never leave
// their folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/result.hpp"

namespace engine::files {

void setResourceFolder(std::filesystem::path folder);
const std::filesystem::path& resourceFolder();

// Joins a relative name ("gfx/level.png") to a folder; nullopt for absolute names or names
// that climb out of the folder.
std::optional<std::filesystem::path> joinInside(const std::filesystem::path& folder,
                                                std::string_view name);
std::optional<std::filesystem::path> resourcePath(std::string_view name);

// Creates the folder and its missing parents with mode 0700; folders that exist keep their mode.
Result<> makePrivateFolder(const std::filesystem::path& folder);

}  // namespace engine::files
