// The world list ("worlds/definition.json": one entry per world, in world order) and each
// world's file ("worlds/W/definition.json": its levels in grid order). A file that is missing
// or unreadable reads as no worlds or no levels, with one log line. Configurations are kept as
// given: objects built from them point into these records, which must outlive them.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct WorldDefinition {
  std::string id;  // the world number as text
  int requiredStar = 0;
  int totalStars = 0;
  nlohmann::json imgLocked;
  nlohmann::json imgUnlocked;
  nlohmann::json titleLocked;
  nlohmann::json titleUnlocked;
  nlohmann::json touchableZone;  // x, y, w, h, folder, type
  std::optional<nlohmann::json> plumo;
};

struct LevelDefinition {
  std::string id;  // "1-12"
  nlohmann::json imgUnlocked;
  nlohmann::json imgLocked;
  bool hideStar = false;
};

struct WorldFile {
  std::optional<nlohmann::json> background;
  std::vector<LevelDefinition> levels;
};

std::vector<WorldDefinition> loadWorldList(const std::filesystem::path& file);
// The file of a world folder under "worlds/" in the resource folder.
WorldFile loadWorldFile(std::string_view folder);
WorldFile parseWorldFile(const nlohmann::json& content, std::string_view where);
std::vector<WorldDefinition> parseWorldList(const nlohmann::json& content, std::string_view where);

// Whether the level's data module ships with the game: a level without one cannot be opened.
bool hasLevelModule(int world, std::string_view levelId);

}  // namespace game
