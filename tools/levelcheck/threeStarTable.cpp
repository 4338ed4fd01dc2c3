/*
 * Looks up a level's kept arrangement in its world's JSON file, reading that file afresh on each
 * call. A missing file or entry gives nothing silently, while a file or entry of the wrong shape
 * also logs a warning.
 */
#include "threeStarTable.hpp"

#include "levelRun.hpp"

#include "buildPaths.hpp"
#include "engine/core/log.hpp"
#include "engine/json/jsonFile.hpp"

#include <system_error>

namespace levelcheck {

std::filesystem::path threeStarFolder() { return std::filesystem::path(QUORZEL_TEST_DATA_DIR) / "threeStars"; }

std::filesystem::path threeStarFileOf(const std::filesystem::path& folder, const std::string& levelId) {
  // "2-7" and "2-7-old" both lead to "2.json". Text that names no level gives "0.json", so
  // threeStarArrangement checks the id first.
  return folder / (std::to_string(worldOfLevel(levelId).value_or(0)) + ".json");
}

std::optional<std::string> threeStarArrangement(const std::filesystem::path& folder, const std::string& levelId) {
  if (!worldOfLevel(levelId)) return std::nullopt;
  const auto file = threeStarFileOf(folder, levelId);
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  const auto table = engine::json::loadFile(file);
  if (!table) {
    engine::log::warn("levelcheck: the three-star table is not read: {}", table.error());
    return std::nullopt;
  }
  // find by key is meant for objects, so another kind of JSON value is turned away first.
  if (!table->is_object()) {
    engine::log::warn("levelcheck: the three-star table {} is not an object", file.string());
    return std::nullopt;
  }
  const auto entry = table->find(levelId);
  if (entry == table->end()) return std::nullopt;
  if (!entry->is_string()) {
    engine::log::warn("levelcheck: the three-star entry of {} in {} is not text", levelId, file.string());
    return std::nullopt;
  }
  return entry->get<std::string>();
}

}  // namespace levelcheck
