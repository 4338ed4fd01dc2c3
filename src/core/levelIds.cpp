/*
 * Converts between level ids and numbers by text work alone, keeping no state between calls.
 * Parsing goes through parseWholeNumber, and its empty result is passed on by the functions that
 * use it. World sizes come from levelsInWorld, so the range checks and the step to the next level
 * agree on where a world ends.
 */
#include "core/levelIds.hpp"

#include <charconv>

namespace game {

int levelsInWorld(int world) {
  if (world < 1 || world > LAST_WORLD) return 0;
  return world == LAST_WORLD ? 24 : 25;
}

// The whole text must be used up: "12a" stops at "a" and gives nothing, as do "+7", " 7" and a
// number too large for int. A minus sign is accepted, so "-3" gives -3 and callers check the range
// themselves.
std::optional<int> parseWholeNumber(std::string_view text) {
  int number = 0;
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, number);
  if (text.empty() || error != std::errc{} || rest != end) return std::nullopt;
  return number;
}

std::string makeLevelId(int world, int level) {
  return std::to_string(world) + "-" + std::to_string(level);
}

std::string getLevelPath(std::string_view world, std::string_view levelId) {
  return "worlds." + std::string(world) + "." + std::string(levelId);
}

std::string getLevelPath(int world, std::string_view levelId) {
  return getLevelPath(std::to_string(world), levelId);
}

std::optional<int> getWorldNumber(std::string_view levelId) {
  // Without a "-", find gives npos and substr keeps the whole text, so "3" gives 3.
  return parseWholeNumber(levelId.substr(0, levelId.find('-')));
}

std::optional<int> getLevelNumber(std::string_view levelId, int world) {
  const std::string prefix = std::to_string(world) + "-";
  std::string rest(levelId);
  // With world 1, "1-12" loses "1-" and leaves 12, while "2-7" keeps its dash and fails to parse.
  for (auto at = rest.find(prefix); at != std::string::npos; at = rest.find(prefix)) {
    rest.erase(at, prefix.size());
  }
  return parseWholeNumber(rest);
}

std::optional<int> parseWorld(std::string_view worldText) {
  const auto world = parseWholeNumber(worldText);
  // A size of 0 marks a world outside 1 to LAST_WORLD, so "0" and "5" are refused here.
  if (!world || levelsInWorld(*world) == 0) return std::nullopt;
  return world;
}

bool isCatalogueLevelId(std::string_view levelId) {
  const auto dash = levelId.find('-');
  if (dash == std::string_view::npos) return false;
  const auto world = parseWholeNumber(levelId.substr(0, dash));
  const auto level = parseWholeNumber(levelId.substr(dash + 1));
  // Only the catalogue's own spelling: "2-7", never "02-7" or "2-+7".
  return world && level && *level >= 1 && *level <= levelsInWorld(*world) && makeLevelId(*world, *level) == levelId;
}

std::optional<NextLevel> getNextLevelId(int world, std::string_view levelId) {
  const auto level = getLevelNumber(levelId, world);
  if (!level || levelsInWorld(world) == 0) return std::nullopt;
  // From "1-25" this gives "2-1", from "4-24" nothing.
  if (*level >= levelsInWorld(world)) {
    if (world >= LAST_WORLD) return std::nullopt;
    return NextLevel{world + 1, makeLevelId(world + 1, 1)};
  }
  return NextLevel{world, makeLevelId(world, *level + 1)};
}

}  // namespace game
