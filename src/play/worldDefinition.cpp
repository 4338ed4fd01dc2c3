/*
 * Turns JSON into plain records: the world list into WorldDefinition entries, and one world's file
 * into a background and its levels. Each load function reads a file and hands the content to its
 * parse function, which works on JSON alone and uses its second argument only to name the source
 * in a warning. Bad input is not raised to the caller: it ends as a log line and an empty or
 * partly filled result. A separate check tells whether a level's own data file is present.
 */
#include "play/worldDefinition.hpp"

#include "core/levelIds.hpp"
#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"
#include "engine/json/jsonFile.hpp"
#include "engine/json/values.hpp"

namespace game {
namespace {

namespace json = engine::json;

// Returns a copy, and an empty object when the key is missing or holds another type, so these
// record fields are JSON objects whatever the file says.
nlohmann::json objectAt(const nlohmann::json& entry, std::string_view key) {
  const auto* found = json::find(entry, key);
  return found && found->is_object() ? *found : nlohmann::json::object();
}

}  // namespace

std::vector<WorldDefinition> parseWorldList(const nlohmann::json& content, std::string_view where) {
  std::vector<WorldDefinition> worlds;
  if (!content.is_array()) {
    engine::log::warn("{}: the world list is no list", where);
    return worlds;
  }
  // An entry with missing fields still yields a record, with an empty id, zeros and empty objects.
  // Nothing is skipped, so the third entry of the file is at index 2 of the result.
  for (const auto& entry : content) {
    WorldDefinition world;
    world.id = json::getString(entry, "id", "");
    world.requiredStar = static_cast<int>(json::getNumber(entry, "requiredStar", 0));
    world.totalStars = static_cast<int>(json::getNumber(entry, "totalStars", 0));
    world.imgLocked = objectAt(entry, "img_locked");
    world.imgUnlocked = objectAt(entry, "img_unlocked");
    world.titleLocked = objectAt(entry, "title_locked");
    world.titleUnlocked = objectAt(entry, "title_unlocked");
    world.touchableZone = objectAt(entry, "touchable_zone");
    // Unlike the pictures above, this stays unset when the entry gives no object, so a reader can
    // tell "none" from an empty configuration.
    if (const auto* plumo = json::find(entry, "plumo"); plumo && plumo->is_object()) world.plumo = *plumo;
    worlds.push_back(std::move(world));
  }
  return worlds;
}

std::vector<WorldDefinition> loadWorldList(const std::filesystem::path& file) {
  auto content = engine::json::loadFile(file);
  if (!content) {
    engine::log::warn("world list: {}", content.error());
    return {};
  }
  return parseWorldList(*content, file.string());
}

WorldFile parseWorldFile(const nlohmann::json& content, std::string_view where) {
  WorldFile world;
  // Read before the levels, so a file without a usable level list still returns its background.
  if (const auto* background = json::find(content, "background"); background && background->is_object()) {
    world.background = *background;
  }
  const auto* levels = json::find(content, "levels");
  if (!levels || !levels->is_array()) {
    engine::log::warn("{}: no list of levels", where);
    return world;
  }
  for (const auto& entry : *levels) {
    LevelDefinition level;
    level.id = json::getString(entry, "id", "");
    level.imgUnlocked = objectAt(entry, "img_unlocked");
    level.imgLocked = objectAt(entry, "img_locked");
    level.hideStar = json::getBool(entry, "hideStar", false);
    world.levels.push_back(std::move(level));
  }
  return world;
}

WorldFile loadWorldFile(std::string_view folder) {
  // Folder "3" gives "worlds/3/definition.json". The name also serves as the source in the
  // parser's warnings.
  const std::string name = "worlds/" + std::string(folder) + "/definition.json";
  const auto path = engine::files::resourcePath(name);
  if (!path) {
    engine::log::warn("world file: '{}' is no resource name", name);
    return {};
  }
  auto content = engine::json::loadFile(*path);
  if (!content) {
    engine::log::warn("world file: {}", content.error());
    return {};
  }
  return parseWorldFile(*content, name);
}

// The id is checked against the catalogue before it becomes part of a file name. World 1 with
// "1-12" looks for "worlds/1/1-12.json".
bool hasLevelModule(int world, std::string_view levelId) {
  if (!isCatalogueLevelId(levelId)) return false;
  return engine::files::isResourceFile("worlds/" + std::to_string(world) + "/" + std::string(levelId) + ".json");
}

}  // namespace game
