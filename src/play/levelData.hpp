// A level as read from its data module "worlds.W.<levelId>": the expanded JSON tree (fragments
// and game constants resolved) and the keys the loader itself needs, checked once when read.
// Read afresh on every load; built objects point into `tree`, which lives as long as they do.
#pragma once

#include "engine/core/result.hpp"
#include "engine/display/geometry.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class KindRegistry;

struct GridCell {
  int tileId = 0;                        // 0 or below: an empty cell
  const nlohmann::json* conf = nullptr;  // the value of an {id, conf} cell
};

struct ScoreZone {
  double from = 0;  // relative to the footer's x, both bounds included
  double to = 0;
  double multiplier = 1;
};

struct LevelData {
  std::string name;  // the module name, for log lines
  std::shared_ptr<const nlohmann::json> tree;

  engine::Point tileSize;
  int columns = 0;
  int rows = 0;
  std::vector<GridCell> cells;  // row by row, top to bottom, each left to right
  engine::Point startPosition;
  std::optional<engine::Point> launcherPosition;
  std::vector<double> stars;
  std::vector<ScoreZone> scoreCoefficients;
  int nbPickable = 0;
  bool hasKillerLaser = true;
  std::optional<std::string> editorSolution;

  const nlohmann::json& json() const { return *tree; }
  const GridCell& cell(int row, int column) const { return cells[static_cast<std::size_t>(row * columns + column)]; }
  // Where a cell's centre lies on the screen: the grid is centred on the content area.
  engine::Point cellCentre(int row, int column) const;
  // The configuration entry of a positive tile id (entries count from 1).
  const nlohmann::json& tileConfig(int tileId) const;
};

// Checks an expanded tree: every key the loader needs, every cell's tile configuration and
// its kind. The error names the level and the key.
engine::Result<LevelData> readLevelData(nlohmann::json tree, std::string name,
                                                    const KindRegistry& kinds);

// Reads the module afresh, with the shared fragments "worlds/tiles.json" and the world's
// "worlds/W/furniture.json" and the game constants. A name no module has fails with
// "no code body '<name>' was found.".
engine::Result<LevelData> loadLevelData(std::string_view moduleName, const KindRegistry& kinds);

}  // namespace game
