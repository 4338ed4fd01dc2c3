// A stable identifier of this installation: a random UUID made on first use and kept in a file
// of the given folder (created 0700, the file 0600). A file that does not hold one is replaced.
#pragma once

#include <filesystem>
#include <string>

namespace engine::system {

// When the file cannot be written (or no folder is given) a new identifier is answered, for this
// run only.
std::string installationId(const std::filesystem::path& folder);

}  // namespace engine::system
