// The game's folders: resources (read-only data shipped with the build), documents (the save
// file), temporary files and configuration, the last three after the XDG base directories.
// Names that come from data are joined so that they never leave their folder. Main thread only.
#pragma once

#include "engine/core/result.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

void setResourceFolder(std::filesystem::path folder);
const std::filesystem::path& resourceFolder();

// Joins a relative name ("gfx/level.png") to a folder; nullopt for empty or absolute names and
// for names that climb out of the folder.
std::optional<std::filesystem::path> joinInside(const std::filesystem::path& folder,
                                                std::string_view name);
std::optional<std::filesystem::path> resourcePath(std::string_view name);
// Whether the name is a file of the resource folder.
bool isResourceFile(std::string_view name);

// Creates the folder and its missing parents with mode 0700; folders that exist keep their mode.
Result<> makePrivateFolder(const std::filesystem::path& folder);

// --data-dir: the documents folder to use instead of the XDG one; an empty path undoes it.
void setDocumentsFolder(std::filesystem::path folder);
// $XDG_DATA_HOME/quorzel (else ~/.local/share/quorzel), created 0700 when missing.
Result<std::filesystem::path> documentsFolder();
// The same folder, never created: for tools that only read the save file.
Result<std::filesystem::path> documentsFolderPath();
// $XDG_CACHE_HOME/quorzel/tmp (else ~/.cache/quorzel/tmp), created 0700 when missing.
Result<std::filesystem::path> temporaryFolder();
// $XDG_CONFIG_HOME/quorzel (else ~/.config/quorzel); only read, so never created.
Result<std::filesystem::path> configFolder();

// The names of the folder's entries, sorted.
Result<std::vector<std::string>> listFolder(const std::filesystem::path& folder);

}  // namespace engine::files
