// Level ids ("W-L": world 1 to 4, level 1 to 25, 24 in world 4) and their arithmetic. Ids and
// worlds that come from outside are checked against the catalogue before they name anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace game {

inline constexpr int LAST_WORLD = 4;

// Levels in a world of the catalogue; 0 for a world that does not exist.
int levelsInWorld(int world);

std::string makeLevelId(int world, int level);
// "worlds.1.1-12".
std::string getLevelPath(std::string_view world, std::string_view levelId);
std::string getLevelPath(int world, std::string_view levelId);
// The whole number before the first "-".
std::optional<int> getWorldNumber(std::string_view levelId);
// The number that remains once every "<world>-" is taken out; nothing for another world's id.
std::optional<int> getLevelNumber(std::string_view levelId, int world);
std::optional<int> parseWorld(std::string_view worldText);

// True for an id of the catalogue (world 1-4, level 1-25, 24 in world 4) as it writes them.
bool isCatalogueLevelId(std::string_view levelId);

struct NextLevel {
  int world;
  std::string levelId;
};
// The level after the given one: after a world's last level comes level 1 of the next world,
// and after the last level of world 4 nothing.
std::optional<NextLevel> getNextLevelId(int world, std::string_view levelId);

// Whole decimal number of the whole text, nothing otherwise.
std::optional<int> parseWholeNumber(std::string_view text);

}  // namespace game
