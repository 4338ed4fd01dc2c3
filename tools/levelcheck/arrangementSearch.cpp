/*
 * Generates alternative placements of a level's movable blocks around a known solution, each
 * returned as a serialized table. A SearchSpace is built first, from a level or from a running
 * context, and holds the solution, a flag per entry for whether it can be dragged, the free cell
 * centres and the cell size. The generators only read that space and change copies of the
 * solution, so they can be called in any order. One scatters everything at random, one makes small
 * steps around the solution, and one tries all the places and turns of a single entry.
 */
#include "arrangementSearch.hpp"

#include "core/context.hpp"
#include "engine/display/stage.hpp"
#include "engine/json/values.hpp"
#include "play/draggableHandler.hpp"
#include "play/levelData.hpp"
#include "play/levelLoader.hpp"

#include <algorithm>
#include <cmath>
#include <random>

namespace levelcheck {
namespace {

// Degrees between tried angles; 360 / 15 gives 24 turns, 0 to 345.
constexpr double TURN_STEP = 15;

bool movable(const nlohmann::json& config) {
  return engine::json::getBool(config, "draggable", false) || engine::json::getBool(config, "rotatable", false);
}

// Ids count from 1, so the range test keeps the tileConfig lookup within the list. Requiring x and
// y here is what lets positionOf use at() on flagged entries without throwing.
bool entryIsDragged(const game::LevelData& level, const game::SimpleRecord& entry) {
  const auto id = entry.find("id");
  if (id == entry.end() || id->second < 1 || id->second > static_cast<double>(level.json()["tileConfig"].size())) {
    return false;
  }
  return engine::json::getBool(level.tileConfig(static_cast<int>(id->second)), "draggable", false) &&
         entry.contains("x") && entry.contains("y");
}

engine::Point positionOf(const game::SimpleRecord& entry) {
  return {static_cast<float>(entry.at("x")), static_cast<float>(entry.at("y"))};
}

// Half a cell of tolerance on each axis, edges included: with 64-wide cells, a centre at x 100
// accepts 68 to 132. A block resting off-centre therefore still matches.
bool onFreeCell(const SearchSpace& space, engine::Point p) {
  return std::any_of(space.freeCells.begin(), space.freeCells.end(), [&](engine::Point cell) {
    return std::fabs(cell.x - p.x) <= space.cellSize.x * 0.5f && std::fabs(cell.y - p.y) <= space.cellSize.y * 0.5f;
  });
}

// Closer than a cell on both axes to another dragged block of the solution.
bool crowds(const SearchSpace& space, std::size_t moved, engine::Point p) {
  for (std::size_t i = 0; i < space.solution.size(); ++i) {
    if (i == moved || !space.draggable[i]) continue;
    const engine::Point other = positionOf(space.solution[i]);
    // Strictly less, so blocks exactly one cell apart are still allowed side by side.
    if (std::fabs(other.x - p.x) < space.cellSize.x && std::fabs(other.y - p.y) < space.cellSize.y) return true;
  }
  return false;
}

}  // namespace

SearchSpace searchSpaceOf(const game::LevelData& level, const std::vector<game::SimpleRecord>& solution,
                          engine::Point dragMin, engine::Point dragMax) {
  SearchSpace space{solution, {}, {}, level.tileSize};
  // Keeps draggable index for index with solution; the generators rely on that.
  for (const auto& entry : solution) space.draggable.push_back(entryIsDragged(level, entry));
  const engine::Point half{level.tileSize.x * 0.5f, level.tileSize.y * 0.5f};
  for (int r = 0; r < level.rows; ++r) {
    for (int c = 0; c < level.columns; ++c) {
      const int tile = level.cell(r, c).tileId;
      // A cell under a movable tile counts as free; only fixed tiles block it.
      if (tile > 0 && !movable(level.tileConfig(tile))) continue;
      const engine::Point centre = level.cellCentre(r, c);
      // The whole cell must lie within the drag limits, not just its centre.
      if (centre.x - half.x < dragMin.x || centre.y - half.y < dragMin.y || centre.x + half.x > dragMax.x ||
          centre.y + half.y > dragMax.y) {
        continue;
      }
      space.freeCells.push_back(centre);
    }
  }
  return space;
}

// Needs a loaded level, as definition() is dereferenced. An unset drag limit falls back to the
// edge of the content area.
SearchSpace searchSpaceOf(const game::Context& context) {
  const auto& drag = context.draggableHandler;
  return searchSpaceOf(*context.levelLoader.definition(),
                       game::unserializeSimpleTable(context.levelLoader.getSerializedBlockPosition()),
                       drag.getMinLimit().value_or(engine::Point{0, 0}),
                       drag.getMaxLimit().value_or(engine::Point{engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT}));
}

std::vector<std::string> randomArrangements(const SearchSpace& space, int count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> turns(0, static_cast<int>(360 / TURN_STEP) - 1);
  const auto dragged = static_cast<std::size_t>(std::count(space.draggable.begin(), space.draggable.end(), true));
  std::vector<std::string> arrangements;
  // Each dragged block takes its own cell below, so too few cells would run past the end of the
  // list.
  if (dragged > space.freeCells.size()) return arrangements;
  std::vector<engine::Point> cells = space.freeCells;
  for (int n = 0; n < count; ++n) {
    // Dealing from the front of a shuffled list gives every dragged block a different cell.
    std::shuffle(cells.begin(), cells.end(), random);
    std::vector<game::SimpleRecord> arrangement = space.solution;
    std::size_t nextCell = 0;
    for (std::size_t i = 0; i < arrangement.size(); ++i) {
      if (space.draggable[i]) {
        arrangement[i]["x"] = cells[nextCell].x;
        arrangement[i]["y"] = cells[nextCell].y;
        ++nextCell;
      }
      // Applies to undraggable entries too, as long as they have an angle.
      if (arrangement[i].contains("angle")) arrangement[i]["angle"] = turns(random) * TURN_STEP;
    }
    arrangements.push_back(game::serializeSimpleTable(arrangement));
  }
  return arrangements;
}

// Each result differs from the solution by one step or one turn, never both.
std::vector<std::string> neighbourArrangements(const SearchSpace& space) {
  std::vector<std::string> arrangements;
  for (std::size_t i = 0; i < space.solution.size(); ++i) {
    if (space.draggable[i]) {
      const engine::Point at = positionOf(space.solution[i]);
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx == 0 && dy == 0) continue;
          const engine::Point p{at.x + static_cast<float>(dx) * space.cellSize.x, at.y + static_cast<float>(dy) * space.cellSize.y};
          if (!onFreeCell(space, p) || crowds(space, i, p)) continue;
          auto arrangement = space.solution;
          arrangement[i]["x"] = p.x;
          arrangement[i]["y"] = p.y;
          arrangements.push_back(game::serializeSimpleTable(arrangement));
        }
      }
    }
    if (const auto angle = space.solution[i].find("angle"); angle != space.solution[i].end()) {
      for (const double turn : {-TURN_STEP, TURN_STEP}) {
        auto arrangement = space.solution;
        // Not wrapped to 0..360: an angle of 0 yields -15 and 15.
        arrangement[i]["angle"] = angle->second + turn;
        arrangements.push_back(game::serializeSimpleTable(arrangement));
      }
    }
  }
  return arrangements;
}

// `moved` must be a valid index into the solution.
std::vector<std::string> singleMoveArrangements(const SearchSpace& space, std::size_t moved) {
  std::vector<std::string> arrangements;
  const game::SimpleRecord& entry = space.solution[moved];
  if (space.draggable[moved]) {
    const engine::Point at = positionOf(entry);
    for (const engine::Point cell : space.freeCells) {
      if ((cell.x == at.x && cell.y == at.y) || crowds(space, moved, cell)) continue;
      auto arrangement = space.solution;
      arrangement[moved]["x"] = cell.x;
      arrangement[moved]["y"] = cell.y;
      arrangements.push_back(game::serializeSimpleTable(arrangement));
    }
  }
  if (const auto angle = entry.find("angle"); angle != entry.end()) {
    for (int turn = 0; turn < static_cast<int>(360 / TURN_STEP); ++turn) {
      // Skips only an exact match: an angle of 30 leaves 23 results, while 7 leaves all 24.
      if (turn * TURN_STEP == angle->second) continue;
      auto arrangement = space.solution;
      arrangement[moved]["angle"] = turn * TURN_STEP;
      arrangements.push_back(game::serializeSimpleTable(arrangement));
    }
  }
  return arrangements;
}

}  // namespace levelcheck
