#include "screens/endLevelScorePost.hpp"

#include "online/leaderboardIds.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Whole scores go out as integers, as the service stores them.
nlohmann::json number(double value) {
  if (std::trunc(value) == value && std::abs(value) < 9e15) return static_cast<std::int64_t>(value);
  return value;
}

}  // namespace

std::string levelLeaderboardId(std::string_view levelId) { return levelIdToLeaderboardId(levelId); }

double totalWithTry(double storedTotal, double storedBest, double tryScore) {
  return tryScore > storedBest ? storedTotal - storedBest + tryScore : storedTotal;
}

std::string bulkScoreBody(const LevelScorePost& post) {
  const nlohmann::json body = nlohmann::json::array({
      {{"leaderboardId", levelLeaderboardId(post.levelId)},
       {"score", number(post.score)},
       {"time", post.time},
       {"meta", post.meta}},
      {{"leaderboardId", "global"}, {"score", number(post.gameTotal)}},
      {{"leaderboardId", "global." + std::to_string(post.world)}, {"score", number(post.worldTotal)}},
  });
  return body.dump();
}

}  // namespace game
