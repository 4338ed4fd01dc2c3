/*
 * Turns a score-service leaderboard id into a world or level of the catalogue, choosing the case
 * by exact text, then prefix, then length.
 */
#include "core/deepLink.hpp"

#include "core/levelIds.hpp"

#include <algorithm>

namespace game {
namespace {

constexpr std::string_view GLOBAL_BOARD = "global";
constexpr std::string_view BOARD_PREFIX = "global.";
constexpr std::size_t WORLD_BOARD_LENGTH = 8;  // "global." and one digit

}  // namespace

std::optional<LeaderboardLink> readLeaderboardLink(std::string_view leaderboardId) {
  if (leaderboardId == GLOBAL_BOARD) return LeaderboardLink{};
  if (!leaderboardId.starts_with(BOARD_PREFIX)) return std::nullopt;
  const std::string_view rest = leaderboardId.substr(BOARD_PREFIX.size());
  // Eight characters leave one for the world: "global.3" gives "3". Any other length is tried as a
  // level, "global.2.7" becoming "2.7" and then "2-7".
  if (leaderboardId.size() == WORLD_BOARD_LENGTH) {
    const auto world = parseWorld(rest);
    if (!world) return std::nullopt;
    return LeaderboardLink{LeaderboardLink::Kind::WORLD, *world, {}};
  }
  std::string levelId(rest);
  std::replace(levelId.begin(), levelId.end(), '.', '-');
  if (!isCatalogueLevelId(levelId)) return std::nullopt;
  const auto world = getWorldNumber(levelId);
  return LeaderboardLink{LeaderboardLink::Kind::LEVEL, *world, levelId};
}

}  // namespace game
