/*
 * Passes two of its three calls straight to the loader and works the mobility out from the current
 * definition on each call, so nothing is kept across a level change.
 */
#include "play/levelLoaderSolutions.hpp"

#include "engine/json/values.hpp"
#include "play/levelLoader.hpp"

#include <algorithm>

namespace game {

std::optional<std::string> LevelLoaderSolutions::editorSolution() const {
  return loader.getCurrentLevelEditorSolution();
}

BlockMobility LevelLoaderSolutions::mobility(int spriteId) const {
  const LevelData* level = loader.definition();
  // With no level, or for a number no grid cell uses, the default mobility is returned; tileConfig
  // is asked only after both checks.
  if (!level || spriteId <= 0 ||
      std::none_of(level->cells.begin(), level->cells.end(),
                   [spriteId](const GridCell& cell) { return cell.tileId == spriteId; })) {
    return {};
  }
  const nlohmann::json& config = level->tileConfig(spriteId);
  return {engine::json::getBool(config, "draggable", false), engine::json::getBool(config, "rotatable", false)};
}

void LevelLoaderSolutions::setBlockPosition(const std::vector<SimpleRecord>& entries) {
  loader.setBlockPosition(entries);
}

}  // namespace game
