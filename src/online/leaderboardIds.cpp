/*
 * Turns level ids into dotted leaderboard ids and back by swapping "-" and "." around the
 * "global." prefix, and picks the JSON number type of a score.
 */
#include "online/leaderboardIds.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

constexpr std::string_view PREFIX = "global.";

std::string withoutPrefix(std::string_view id) {
  std::string out(id);
  for (auto at = out.find(PREFIX); at != std::string::npos; at = out.find(PREFIX)) out.erase(at, PREFIX.size());
  return out;
}

}  // namespace

std::string levelIdToLeaderboardId(std::string_view levelId) {
  std::string id = std::string(PREFIX) + std::string(levelId);
  std::replace(id.begin(), id.end(), '-', '.');
  return id;
}

std::string leaderboardIdToLevelId(std::string_view leaderboardId) {
  std::string id = withoutPrefix(leaderboardId);
  std::replace(id.begin(), id.end(), '.', '-');
  return id;
}

std::string leaderboardIdToWorldId(std::string_view leaderboardId) {
  const std::string id = withoutPrefix(leaderboardId);
  // With no "." left, find gives npos and substr keeps the whole text.
  return id.substr(0, id.find('.'));
}

nlohmann::json scoreNumber(double value) {
  // Below 9e15 a whole double is exact and fits the integer; infinity and NaN fail the test and
  // stay doubles.
  if (std::trunc(value) == value && std::abs(value) < 9e15) return static_cast<std::int64_t>(value);
  return value;
}

}  // namespace game
