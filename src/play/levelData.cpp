/*
 * Turns a level module into a LevelData, or into an error that says which key is at fault.
 * loadLevelData reads the file, gathers the shared fragments, expands the tree and passes it to
 * readLevelData, which checks the grid, the positions, the scoring and the lists in turn and stops
 * at the first fault. The checks let later code index the tree without testing it again. The tree
 * itself is stored last, since the helpers still read from it until then.
 */
#include "play/levelData.hpp"

#include "blocks/kindRegistry.hpp"
#include "core/gameConstants.hpp"
#include "core/tools.hpp"
#include "engine/display/stage.hpp"
#include "engine/files/folders.hpp"
#include "engine/json/expansion.hpp"
#include "engine/json/values.hpp"

#include <fmt/format.h>

#include <cmath>

namespace game {
namespace {

namespace json = engine::json;

// The parts are joined with colons, as in "worlds.1.5: tileSize: needs positive w and h".
engine::Error fault(std::string_view level, std::string_view key, std::string_view problem) {
  return engine::Error{fmt::format("{}: {}: {}", level, key, problem)};
}

// Accepts null, so the result of a find can be passed on untested; a missing key then counts as no
// number.
bool isFiniteNumber(const nlohmann::json* value) {
  return value && value->is_number() && std::isfinite(value->get<double>());
}

// A point {x, y} of finite numbers.
std::optional<engine::Point> readPoint(const nlohmann::json& object, std::string_view key, std::string_view xKey,
                                       std::string_view yKey) {
  const auto* point = json::find(object, key);
  if (!point || !point->is_object()) return std::nullopt;
  const auto* x = json::find(*point, xKey);
  const auto* y = json::find(*point, yKey);
  if (!isFiniteNumber(x) || !isFiniteNumber(y)) return std::nullopt;
  return engine::Point{x->get<float>(), y->get<float>()};
}

// A whole value written as a fraction passes, so 3.0 gives 3 while 3.5 is refused. The limit of
// 1e9 keeps the cast inside the range of an int.
std::optional<int> wholeNumber(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.get<double>();
  if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 1e9) return std::nullopt;
  return static_cast<int>(number);
}

// The first row fixes the number of columns. A later row may be longer, and its extra cells are
// not read, but a shorter one is refused. Configurations are checked through the cells that use
// them, so an entry that no cell names goes unchecked.
engine::Result<> readGrid(const nlohmann::json& tree, LevelData& level, const KindRegistry& kinds) {
  const auto size = readPoint(tree, "tileSize", "w", "h");
  if (!size || size->x <= 0 || size->y <= 0) return fault(level.name, "tileSize", "needs positive w and h");
  level.tileSize = *size;
  const auto* map = json::find(tree, "tileMap");
  if (!map || !map->is_array() || map->empty() || !(*map)[0].is_array() || (*map)[0].empty()) {
    return fault(level.name, "tileMap", "needs at least one row of cells");
  }
  const auto* configs = json::find(tree, "tileConfig");
  level.columns = static_cast<int>((*map)[0].size());
  level.rows = static_cast<int>(map->size());
  KindRegistry::PlacedTiles placed;
  for (int r = 0; r < level.rows; ++r) {
    const auto& row = (*map)[static_cast<std::size_t>(r)];
    // Rows and cells are counted from 1 in messages: the cell at indices 2 and 4 is reported as
    // "tileMap[3][5]".
    const std::string rowKey = fmt::format("tileMap[{}]", r + 1);
    if (!row.is_array() || static_cast<int>(row.size()) < level.columns) {
      return fault(level.name, rowKey, fmt::format("needs {} cells", level.columns));
    }
    for (int c = 0; c < level.columns; ++c) {
      const auto& value = row[static_cast<std::size_t>(c)];
      const std::string key = fmt::format("{}[{}]", rowKey, c + 1);
      GridCell cell;
      // A cell is either a bare id or an object with "id" and, if wanted, "conf". An object
      // without an id leaves the pointer null and is refused below.
      const auto* id = value.is_object() ? json::find(value, "id") : &value;
      const auto number = id ? wholeNumber(*id) : std::nullopt;
      if (!number) return fault(level.name, key, "is no tile id");
      cell.tileId = *number;
      // This points into the tree, so the tree's nodes must stay where they are for as long as the
      // cell is used.
      if (value.is_object()) cell.conf = json::find(value, "conf");
      if (cell.tileId > 0) {
        // Ids count from 1 and the list from 0, so id 3 reads entry 2 and is refused when the list
        // holds only two entries.
        if (!configs || !configs->is_array() || cell.tileId > static_cast<int>(configs->size()) ||
            !(*configs)[static_cast<std::size_t>(cell.tileId - 1)].is_object()) {
          return fault(level.name, key, fmt::format("tile {} has no configuration", cell.tileId));
        }
        const auto& config = (*configs)[static_cast<std::size_t>(cell.tileId - 1)];
        const std::string kind = json::getString(config, "logicFile", "");
        if (!kinds.has(kind)) {
          return fault(level.name, fmt::format("tileConfig[{}].logicFile", cell.tileId),
                       fmt::format("no code body '{}' was found.", kind));
        }
        // The kind is known to be registered by now, so what is left to refuse is a value within
        // its configuration.
        if (const auto refused = kinds.check(kind, config)) {
          return fault(level.name, fmt::format("tileConfig[{}].{}", cell.tileId, refused->key), refused->problem);
        }
        placed.emplace_back(cell.tileId, &config);
      }
      // Cells are appended row by row, which LevelData::cell relies on: with 10 columns, row 2 and
      // column 3 are found at index 23.
      level.cells.push_back(cell);
    }
  }
  // This waits for the whole grid, because it judges the placed tiles together. An id used in
  // several cells appears in the list once for each of them.
  if (const auto refused = kinds.checkPlacement(placed)) {
    return fault(level.name, fmt::format("tileConfig[{}].{}", refused->tileId, refused->refusal.key),
                 refused->refusal.problem);
  }
  return {};
}

// The footer is demanded along with the zones because their bounds are measured from its x.
engine::Result<> readScoring(const nlohmann::json& tree, LevelData& level) {
  const auto* footer = json::find(tree, "footer");
  if (!footer || !footer->is_object()) return fault(level.name, "footer", "is required");
  const auto* zones = json::find(tree, "scoreCoefficients");
  if (!zones || !zones->is_array()) return fault(level.name, "scoreCoefficients", "is required");
  for (std::size_t i = 0; i < zones->size(); ++i) {
    const auto& zone = (*zones)[i];
    if (!zone.is_array() || zone.size() != 3 || !isFiniteNumber(&zone[0]) || !isFiniteNumber(&zone[1]) ||
        !isFiniteNumber(&zone[2])) {
      return fault(level.name, fmt::format("scoreCoefficients[{}]", i + 1), "needs three numbers");
    }
    level.scoreCoefficients.push_back({zone[0].get<double>(), zone[1].get<double>(), zone[2].get<double>()});
  }
  const auto* stars = json::find(tree, "stars");
  if (!stars || !stars->is_array()) return fault(level.name, "stars", "is required");
  for (const auto& threshold : *stars) {
    if (!isFiniteNumber(&threshold)) return fault(level.name, "stars", "needs numbers");
    // The thresholds keep the order of the file. LevelLoader::getNbStars takes a threshold's place
    // in the list as its number of stars, so they need to ascend.
    level.stars.push_back(threshold.get<double>());
  }
  const auto* pickable = json::find(tree, "nbPickable");
  const auto count = pickable ? wholeNumber(*pickable) : std::nullopt;
  if (!count || *count < 0) return fault(level.name, "nbPickable", "needs a whole number");
  level.nbPickable = *count;
  return {};
}

// For "worlds.3.12" the rest is "3.12" and the part before its dot gives world 3. A name without
// that second dot, such as "worlds.3", has no world.
std::optional<int> worldOfModule(std::string_view moduleName) {
  constexpr std::string_view PREFIX = "worlds.";
  if (!moduleName.starts_with(PREFIX)) return std::nullopt;
  const auto rest = moduleName.substr(PREFIX.size());
  const auto dot = rest.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  return parseWholeNumber(rest.substr(0, dot));
}

}  // namespace

// The id must be one that readGrid accepted: operator[] on a const tree checks neither key nor
// index, and an id of 0 would wrap round to a huge index.
const nlohmann::json& LevelData::tileConfig(int tileId) const {
  return json()["tileConfig"][static_cast<std::size_t>(tileId - 1)];
}

// Rows and columns count from 0. The free space is rounded down, halved and followed by half a
// tile. If the content were 320 wide, ten columns of 30 would leave 20, so column 0 would be
// centred on 10 + 15 = 25 and column 2 on 85.
engine::Point LevelData::cellCentre(int row, int column) const {
  const float startX = std::floor(engine::CONTENT_WIDTH - static_cast<float>(columns) * tileSize.x) * 0.5f + tileSize.x * 0.5f;
  const float startY = std::floor(engine::CONTENT_HEIGHT - static_cast<float>(rows) * tileSize.y) * 0.5f + tileSize.y * 0.5f;
  return {startX + static_cast<float>(column) * tileSize.x, startY + static_cast<float>(row) * tileSize.y};
}

engine::Result<LevelData> readLevelData(nlohmann::json tree, std::string name,
                                                    const KindRegistry& kinds) {
  LevelData level;
  level.name = std::move(name);
  if (!tree.is_object()) return fault(level.name, "level", "is no object");
  if (auto grid = readGrid(tree, level, kinds); !grid) return engine::Error{grid.error()};
  const auto start = readPoint(tree, "startPosition", "x", "y");
  if (!start) return fault(level.name, "startPosition", "needs numbers x and y");
  level.startPosition = *start;
  // A missing position is accepted here, since the loader can go on with a launcher it already
  // has; one that is present but malformed is an error.
  if (json::has(tree, "launcherPosition")) {
    level.launcherPosition = readPoint(tree, "launcherPosition", "x", "y");
    if (!level.launcherPosition) return fault(level.name, "launcherPosition", "needs numbers x and y");
  }
  if (auto scoring = readScoring(tree, level); !scoring) return engine::Error{scoring.error()};
  if (const auto* triggerables = json::find(tree, "triggerables")) {
    if (!triggerables->is_array()) return fault(level.name, "triggerables", "is no list");
    for (std::size_t i = 0; i < triggerables->size(); ++i) {
      const std::string kind = json::getString((*triggerables)[i], "logicFile", "");
      // Only the kind's name is checked for a triggerable. Its configuration does not go through
      // kinds.check as a tile's does.
      if (!kinds.has(kind)) {
        return fault(level.name, fmt::format("triggerables[{}].logicFile", i + 1),
                     fmt::format("no code body '{}' was found.", kind));
      }
    }
  }
  for (const char* list : {"drawables", "backDrawables", "fallables", "killerLaser"}) {
    const auto* entries = json::find(tree, list);
    // An absent list is fine. Any other type is refused here, so that the loader can loop over the
    // entries without asking.
    if (entries && !entries->is_array()) return fault(level.name, list, "is no list");
  }
  level.hasKillerLaser = json::getBool(tree, "hasKillerLaser", true);
  if (const auto* solution = json::find(tree, "editorSolution"); solution && solution->is_string()) {
    level.editorSolution = solution->get<std::string>();
  }
  // Moving the tree hands over its storage, so the conf pointers taken by readGrid stay valid. A
  // copy would leave them pointing into the old tree, which ends with this call.
  level.tree = std::make_shared<const nlohmann::json>(std::move(tree));
  return level;
}

// A module outside the pattern of worldOfModule gets the tile fragments alone, without any
// furniture.
engine::Result<LevelData> loadLevelData(std::string_view moduleName, const KindRegistry& kinds) {
  auto raw = Tools::loadFile(moduleName);
  if (!raw) return engine::Error{raw.error()};
  engine::json::Fragments fragments;
  std::vector<std::string> shared = {"worlds/tiles.json"};
  if (const auto world = worldOfModule(moduleName)) shared.push_back(fmt::format("worlds/{}/furniture.json", *world));
  for (const auto& resource : shared) {
    const auto path = engine::files::resourcePath(resource);
    std::error_code error;
    // A shared file that does not exist is skipped, while one that exists but cannot be added
    // fails the load. The error code keeps the file test from throwing.
    if (!path || !std::filesystem::is_regular_file(*path, error)) continue;
    if (auto added = fragments.addFile(*path); !added) return engine::Error{added.error()};
  }
  auto expanded = engine::json::expand(*raw, moduleName, fragments, gameConstant);
  if (!expanded) return engine::Error{expanded.error()};
  return readLevelData(std::move(*expanded), std::string(moduleName), kinds);
}

}  // namespace game
