/*
 * Filters a serialized solution down to the entries a level can lay out. The text is parsed and
 * checked for form first, then the entries are cut to what their blocks may do, and the last step
 * decides between a list, possibly empty, and a refusal. A count of dropped entries travels along
 * for the log.
 */
#include "play/solutionEntries.hpp"

#include "engine/core/log.hpp"
#include "play/levelSolutions.hpp"

#include <cmath>
#include <limits>

namespace game {
namespace {

// 3.5 is refused, and so are NaN, which never equals itself, and values beyond int, whose cast
// would be undefined.
std::optional<int> wholeId(const SimpleRecord& entry) {
  const auto id = entry.find("id");
  if (id == entry.end() || std::trunc(id->second) != id->second ||
      std::abs(id->second) > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(id->second);
}

}  // namespace

UsableSolution wellFormedSolutionEntries(std::string_view text) {
  UsableSolution wellFormed;
  for (auto& entry : unserializeSimpleTable(text)) {
    const bool placed = entry.contains("x") && entry.contains("y");
    // A position needs both coordinates: an id with x alone is dropped, an id with x and angle
    // stays.
    if (!wholeId(entry) || (!placed && !entry.contains("angle"))) {
      ++wellFormed.dropped;
      continue;
    }
    wellFormed.entries.push_back(std::move(entry));
  }
  return wellFormed;
}

UsableSolution usableSolutionEntries(std::string_view text, const LevelSolutions& level) {
  UsableSolution usable = wellFormedSolutionEntries(text);
  std::vector<SimpleRecord> wellFormed = std::move(usable.entries);
  // A moved-from vector has no promised content, so it is emptied before being refilled; dropped
  // keeps its count from the first pass.
  usable.entries.clear();
  for (auto& entry : wellFormed) {
    // Never empty here, as the first pass lets through only entries with a whole id.
    const int id = *wholeId(entry);
    const BlockMobility may = level.mobility(id);
    const bool place = may.draggable && entry.contains("x") && entry.contains("y");
    const bool angle = may.rotatable && entry.contains("angle");
    if (!place && !angle) {
      ++usable.dropped;
      continue;
    }
    // Built anew so that only permitted keys remain: for a block that can only rotate, id, x, y
    // and angle become id and angle, which does not count as dropped.
    SimpleRecord kept{{"id", id}};
    if (place) {
      kept["x"] = entry["x"];
      kept["y"] = entry["y"];
    }
    if (angle) kept["angle"] = entry["angle"];
    usable.entries.push_back(std::move(kept));
  }
  return usable;
}

std::optional<std::vector<SimpleRecord>> entriesToLayOut(const std::optional<std::string>& text,
                                                         const LevelSolutions& level, std::string_view what) {
  UsableSolution solution = usableSolutionEntries(text.value_or(""), level);
  // An empty text is accepted and leads to a list; a missing text, or one whose entries all fell
  // away, gives nullopt.
  if (!text || (!text->empty() && solution.entries.empty())) {
    engine::log::warn("{} holds no usable entry; nothing loaded", what);
    return std::nullopt;
  }
  if (solution.dropped > 0) engine::log::warn("{}: {} entries left out", what, solution.dropped);
  // entries is a member, not a local, so without the move it would be copied.
  return std::move(solution.entries);
}

}  // namespace game
