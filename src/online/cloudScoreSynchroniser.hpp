// Keeps the best scores of the save file and of the score service in step. "storeScore" posts the
// pending best scores in one bulk post with the game and world totals; their rows count as
// synchronised only once the service took them, and rows already on their way are not posted
// again. "cloudScoreFetched" merges the service's best scores into the save file in one
// transaction: what is not of the catalogue or not a sound score (above what its level can score,
// block positions off the screen) is skipped with one line, a better local best is never
// lowered, and scores the service lacks are queued again.
#pragma once

#include "engine/core/owner.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace engine {
class EventDispatcher;
}

namespace game {

class DatabaseHelper;
class KeyValueStorage;
struct NativeLibraries;

// The most a level can score; nothing when it is not known.
using LevelMaxScore = std::function<std::optional<double>(const std::string& levelId)>;

class CloudScoreSynchroniser : public engine::Owner {
 public:
  CloudScoreSynchroniser(DatabaseHelper& database, KeyValueStorage& storage, NativeLibraries& libraries,
                         engine::EventDispatcher& runtime, LevelMaxScore maxScoreOf);

  void storeScore();
  // `scores`: leaderboard id → {score, meta ("<blockPositions>_<stars>"), time}.
  void cloudScoreFetched(const nlohmann::json& scores);

  bool isPosting(const std::string& levelId) const { return inFlight.contains(levelId); }

 private:
  DatabaseHelper& database;
  KeyValueStorage& storage;
  NativeLibraries& libraries;
  LevelMaxScore maxScoreOf;
  std::map<std::string, std::optional<double>> maxScores;  // read once a run: a level file each
  std::set<std::string> inFlight;  // levels of posts the service has not answered yet
};

}  // namespace game
