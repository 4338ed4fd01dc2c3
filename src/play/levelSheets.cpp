/*
 * Checks the sprite sheets a level definition names before the level is built from it. A recursive
 * walk visits each object and array of the tree and tests every object that has a spriteSheetName,
 * after a separate pass over the laser beams. The first error ends the check and carries the path
 * of the offending value.
 */
#include "play/levelSheets.hpp"

#include "core/spriteLoader.hpp"
#include "engine/files/folders.hpp"
#include "engine/sprite/sheetModule.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>

namespace game {
namespace {

constexpr const char* SET_KEYS[] = {"idleAnimationName", "appearAnimationName"};

bool sheetExists(const std::string& sheetName) {
  // A name that gives no descriptor name counts as a missing sheet.
  const auto descriptor = engine::sheetResourceName(sheetName, ".json");
  return descriptor && engine::files::isResourceFile(*descriptor);
}

engine::Result<> checkObject(const nlohmann::json& object, const std::string& path, SpriteLoader& sprites) {
  const auto sheet = object.find("spriteSheetName");
  if (sheet == object.end()) return {};
  if (!sheet->is_string()) return engine::Error{fmt::format("{}.spriteSheetName: is not a text", path)};
  const std::string sheetName = sheet->get<std::string>();
  if (!sheetExists(sheetName)) {
    return engine::Error{fmt::format("{}.spriteSheetName: no sprite sheet '{}'", path, sheetName)};
  }
  // Looked up after the existence test, so the error can tell an unreadable sheet from a missing
  // one.
  const engine::SpriteFactory* factory = sprites.findSpriteFact(sheetName);
  if (!factory) return engine::Error{fmt::format("{}.spriteSheetName: sheet '{}' cannot be read", path, sheetName)};
  for (const char* key : SET_KEYS) {
    const auto set = object.find(key);
    // An absent or non-text set name is passed over, not refused.
    if (set == object.end() || !set->is_string()) continue;
    if (!factory->sheet().findSet(set->get<std::string>())) {
      return engine::Error{
          fmt::format("{}.{}: sheet '{}' has no set '{}'", path, key, sheetName, set->get<std::string>())};
    }
  }
  return {};
}

engine::Result<> walk(const nlohmann::json& node, const std::string& path, SpriteLoader& sprites) {
  if (node.is_object()) {
    if (auto checked = checkObject(node, path, sprites); !checked) return checked;
    for (const auto& [key, value] : node.items()) {
      if (auto checked = walk(value, path.empty() ? key : path + "." + key, sprites); !checked) return checked;
    }
  } else if (node.is_array()) {
    for (std::size_t i = 0; i < node.size(); ++i) {
      // Paths count from 1: the element at index 0 of killerLaser is reported as killerLaser[1].
      if (auto checked = walk(node[i], fmt::format("{}[{}]", path, i + 1), sprites); !checked) return checked;
    }
  }
  return {};
}

// The killer laser's beams are always sprites.
engine::Result<> checkLaserSheets(const nlohmann::json& tree) {
  const auto laser = tree.find("killerLaser");
  if (laser == tree.end() || !laser->is_array()) return {};
  for (std::size_t i = 0; i < laser->size(); ++i) {
    const auto& beam = (*laser)[i];
    // Elsewhere an object without a sheet passes, but a beam needs one. Only presence is tested
    // here; the walk then checks the name itself.
    if (!beam.is_object() || !beam.contains("spriteSheetName")) {
      return engine::Error{fmt::format("killerLaser[{}].spriteSheetName: is required", i + 1)};
    }
  }
  return {};
}

}  // namespace

engine::Result<> checkLevelSheets(const nlohmann::json& tree, SpriteLoader& sprites) {
  if (tree.is_object()) {
    if (auto beams = checkLaserSheets(tree); !beams) return beams;
  }
  return walk(tree, "", sprites);
}

}  // namespace game
