/*
 * Turns a finished try into the JSON text of a three-entry score post and works out the totals
 * that go with it.
 */
#include "screens/endLevelScorePost.hpp"

#include "online/leaderboardIds.hpp"

#include <nlohmann/json.hpp>

namespace game {

double totalWithTry(double storedTotal, double storedBest, double tryScore) {
  // A tie keeps the stored total. With a total of 900, a best of 100 and a try of 150, the result
  // is 950.
  return tryScore > storedBest ? storedTotal - storedBest + tryScore : storedTotal;
}

std::string bulkScoreBody(const LevelScorePost& post) {
  const nlohmann::json body = nlohmann::json::array({
      {{"leaderboardId", levelIdToLeaderboardId(post.levelId)},
       {"score", scoreNumber(post.score)},
       {"time", post.time},
       {"meta", post.meta}},
      {{"leaderboardId", "global"}, {"score", scoreNumber(post.gameTotal)}},
      {{"leaderboardId", "global." + std::to_string(post.world)}, {"score", scoreNumber(post.worldTotal)}},
  });
  return body.dump();
}

}  // namespace game
