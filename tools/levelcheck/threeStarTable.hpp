// The arrangements kept with the levels that win them three stars by hand, so that every level's
// third star is known to be reachable: one JSON file per world, "<folder>/<W>.json", an object
// from level id to the arrangement's blockPositions text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace levelcheck {

// The test data's table.
std::filesystem::path threeStarFolder();

// The world's file of the table that would keep the level's arrangement.
std::filesystem::path threeStarFileOf(const std::filesystem::path& folder, const std::string& levelId);

// Nothing for a level the table does not name; a file that cannot be read gives one log line.
std::optional<std::string> threeStarArrangement(const std::filesystem::path& folder, const std::string& levelId);

}  // namespace levelcheck
