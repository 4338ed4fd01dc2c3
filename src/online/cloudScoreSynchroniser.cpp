/*
 * Keeps the local scores and the score service's in step, in both directions. storeScore posts the
 * pending levels in one bulk request and marks them synchronised once the service has taken them.
 * cloudScoreFetched checks each fetched record, sorts it against the local score, pushes what was
 * pending and then writes the outcome in one batch. Both are started by runtime events, and
 * inFlight keeps a level from being posted again while its post is unanswered.
 */
#include "online/cloudScoreSynchroniser.hpp"

#include "core/databaseHelper.hpp"
#include "core/keyValueStorage.hpp"
#include "core/levelIds.hpp"
#include "core/simpleTable.hpp"
#include "engine/events/dispatcher.hpp"
#include "engine/core/log.hpp"
#include "engine/display/stage.hpp"
#include "engine/json/values.hpp"
#include "online/leaderboardIds.hpp"
#include "plugins/nativeLibraries.hpp"

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace game {

namespace {

constexpr int MAX_STARS = 3;

// A level's score, stars and solution are separate rows that change their sync state together.
std::vector<std::string> keysOf(const std::string& levelId) {
  return {DatabaseHelper::scoreKey(levelId), DatabaseHelper::starsKey(levelId), DatabaseHelper::solutionKey(levelId)};
}

// A number, or the text of one; nothing for anything else.
std::optional<double> numberOf(const nlohmann::json& value) {
  if (value.is_number()) {
    const double n = value.get<double>();
    return std::isfinite(n) ? std::optional(n) : std::nullopt;
  }
  if (value.is_string()) return parseFiniteNumber(value.get_ref<const std::string&>());
  return std::nullopt;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "id:3;x:112;y:200,id:5;angle:90": records of named finite numbers, each with an id, and
// every position on the screen.
bool isWellFormedArrangement(std::string_view text) {
  if (text.empty()) return true;
  // The loops run while start is at most the size, so a trailing separator leaves an empty last
  // record or field, which has no colon and is refused: "id:3," fails.
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    const std::string_view record = text.substr(start, end - start);
    bool hasId = false;
    std::size_t fieldStart = 0;
    while (fieldStart <= record.size()) {
      const std::size_t fieldEnd = std::min(record.find(';', fieldStart), record.size());
      const std::string_view field = record.substr(fieldStart, fieldEnd - fieldStart);
      const std::size_t colon = field.find(':');
      if (colon == std::string_view::npos || colon == 0) return false;
      const std::string_view name = field.substr(0, colon);
      for (char c : name) {
        if (!isLetter(c)) return false;
      }
      const auto value = parseFiniteNumber(field.substr(colon + 1));
      if (!value) return false;
      // Both edges of the screen count as inside. Other names, such as angle, need only be finite.
      if (name == "x" && (*value < 0 || *value > engine::CONTENT_WIDTH)) return false;
      if (name == "y" && (*value < 0 || *value > engine::CONTENT_HEIGHT)) return false;
      hasId = hasId || name == "id";
      fieldStart = fieldEnd + 1;
    }
    if (!hasId) return false;
    start = end + 1;
  }
  return true;
}

// One checked record of the service. A missing solution means that none was sent, which differs
// from an empty one.
struct RemoteScore {
  std::string levelId;
  double score = 0;
  int stars = 0;
  std::optional<std::string> solution;
  std::optional<std::string> time;
};

// The record of one leaderboard, or nothing with one line saying why it is skipped.
std::optional<RemoteScore> readRemote(const std::string& levelId, const nlohmann::json& record,
                                      const std::function<std::optional<double>()>& maxScore) {
  // Returns an empty optional, so each check below can log its reason and leave in one statement.
  const auto skip = [&](std::string_view why) {
    engine::log::warn("score sync: skipped the service's score of {}: {}", levelId, why);
    return std::nullopt;
  };
  if (!isCatalogueLevelId(levelId)) return skip("not a level of the game");
  // Has to precede the lookups: value() throws on anything but an object. A missing score then
  // reads as null and is refused as no number.
  if (!record.is_object()) return skip("not a record");
  RemoteScore remote{.levelId = levelId};
  const auto score = numberOf(record.value("score", nlohmann::json()));
  if (!score || *score < 0) return skip("the score is not a number of 0 or more");
  // Asked for only after the cheaper checks have passed, and an unknown maximum refuses the record
  // instead of letting any score through.
  const auto most = maxScore();
  if (!most) return skip("what the level can score is not known");
  if (*score > *most) return skip("the score is above what the level can score");
  remote.score = *score;
  if (const auto meta = record.find("meta"); meta != record.end() && !meta->is_null()) {
    if (!meta->is_string()) return skip("the solution is not a text");
    const std::string& text = meta->get_ref<const std::string&>();
    const auto first = text.find('_');
    // The solution ends at the first underscore and the stars follow the last:
    // "id:3;x:112;y:200_2" gives that arrangement and 2 stars. Text without an underscore is all
    // solution, with 0 stars.
    if (first != std::string::npos) {
      const auto stars = parseWholeNumber(std::string_view(text).substr(text.rfind('_') + 1));
      if (!stars || *stars < 0 || *stars > MAX_STARS) return skip("the stars are not 0 to 3");
      remote.stars = *stars;
    }
    remote.solution = text.substr(0, first);
    if (!isWellFormedArrangement(*remote.solution)) return skip("the block positions are not well formed");
  }
  if (const auto time = record.find("time"); time != record.end()) {
    // A time that is missing, unreadable or negative does not cost the record its score; it is
    // merely left out. Fractions are cut off, so 1700.9 becomes 1700.
    if (const auto stamp = numberOf(*time); stamp && *stamp >= 0) remote.time = formatNumber(std::floor(*stamp));
  }
  return remote;
}

// Orders levels across worlds, at 25 to a world: level 3 of world 2 ranks (2 - 1) * 25 + 3 = 28.
int levelRank(const std::string& levelId) {
  const int world = getWorldNumber(levelId).value_or(0);
  return (world - 1) * 25 + getLevelNumber(levelId, world).value_or(0);
}

// The view points into the record's own text, so the record must outlive it.
std::optional<std::string_view> timeOf(const RemoteScore& remote) {
  return remote.time ? std::optional<std::string_view>(*remote.time) : std::nullopt;
}

// Inserts the row, or rewrites the one there (state synchronised, the service's time).
bool put(KeyValueStorage& storage, const std::string& key, const StorageValue& value, const RemoteScore& remote) {
  return storage.updateData(key, value, SYNC_STATE_SYNC, timeOf(remote)) &&
         storage.addData(key, value, SYNC_STATE_SYNC, timeOf(remote));
}

// Stops at the first failed write and returns false, which makes the surrounding batch fail.
// Without a solution in the record, the stored one is left as it is.
bool writeScore(KeyValueStorage& storage, const RemoteScore& remote) {
  bool written = put(storage, DatabaseHelper::scoreKey(remote.levelId), remote.score, remote) &&
                 put(storage, DatabaseHelper::starsKey(remote.levelId), remote.stars, remote);
  if (remote.solution) written = written && put(storage, DatabaseHelper::solutionKey(remote.levelId), *remote.solution, remote);
  return written;
}

}  // namespace

CloudScoreSynchroniser::CloudScoreSynchroniser(DatabaseHelper& d, KeyValueStorage& s, NativeLibraries& l,
                                               engine::EventDispatcher& runtime, LevelMaxScore maxScoreOf)
    : database(d), storage(s), libraries(l), maxScoreOf(std::move(maxScoreOf)) {
  runtime.addListener("storeScore", ownerId(), [this](const engine::Event&) {
    storeScore();
    return false;
  });
  runtime.addListener("cloudScoreFetched", ownerId(), [this](const engine::Event& event) {
    if (const auto* scores = event.getJson("scores")) {
      cloudScoreFetched(*scores);
    } else {
      engine::log::warn("score sync: the service's best scores came without scores");
    }
    return false;
  });
}

// Does nothing when no level is pending, so the totals never travel alone.
void CloudScoreSynchroniser::storeScore() {
  nlohmann::json body = nlohmann::json::array();
  std::map<std::string, std::string> posted;  // level id → posted score text
  for (const auto& [levelId, pending] : database.getScoresToSync()) {
    if (!pending.score || inFlight.contains(levelId) || !isCatalogueLevelId(levelId)) continue;
    // The meta text is the form readRemote takes apart: solution, underscore, stars. A level with
    // neither stored is posted as "_0".
    body.push_back({{"leaderboardId", levelIdToLeaderboardId(levelId)},
                    {"score", *pending.score},
                    {"time", pending.timestamp},
                    {"meta", pending.solution.value_or("") + "_" + pending.stars.value_or("0")}});
    // The posted text is kept so that the answer can be compared with what is stored by then.
    posted[levelId] = *pending.score;
  }
  if (posted.empty()) return;
  body.push_back({{"leaderboardId", "global"}, {"score", scoreNumber(database.getGlobalScore())}});
  for (int world = 1; world <= LAST_WORLD; ++world) {
    const double total = database.getWorldScore(world);
    if (total > 0) body.push_back({{"leaderboardId", "global." + std::to_string(world)}, {"score", scoreNumber(total)}});
  }
  // Marked before the call, so that the answer's erase cannot come ahead of the insert.
  for (const auto& [levelId, score] : posted) inFlight.insert(levelId);
  // Rows count as synchronised only when the service took them, and only if no better score
  // was stored while the post was on its way.
  const int sent = libraries.scoreflex->api(
      "postEventually", "/scores/bulk/json", {{"body", body.dump()}}, ownerId(),
      [this, posted](const nlohmann::json& result) {
        // The marks go whatever the answer was. After an error the rows keep their pending state,
        // and a later push takes them up again.
        for (const auto& [levelId, score] : posted) inFlight.erase(levelId);
        if (engine::json::getBool(result, "isError", false)) return;
        for (const auto& [levelId, score] : posted) {
          if (database.getHighScore(levelId) == score) database.setSynced(keysOf(levelId));
        }
      });
  // A negative result means the request was not taken, so the marks are released here; otherwise
  // these levels would be passed over by later pushes.
  if (sent < 0) {
    for (const auto& [levelId, score] : posted) inFlight.erase(levelId);
  }
}

// Sorting comes first and changes no stored row. A level can end up as an update (better remote
// score), an addition (no usable local score), both an addition and an unlock (no local entry at
// all), or untouched.
void CloudScoreSynchroniser::cloudScoreFetched(const nlohmann::json& scores) {
  if (!scores.is_object()) {
    engine::log::warn("score sync: the service's best scores are not a record; nothing merged");
    return;
  }
  const auto local = database.getAllScores();
  std::vector<RemoteScore> updates;
  std::vector<RemoteScore> additions;
  std::vector<RemoteScore> unlocks;
  // Levels where the local side will match the service after the merge. Those not in here may be
  // queued for another push.
  std::set<std::string> inStep;
  std::string highest;
  for (const auto& [leaderboardId, record] : scores.items()) {
    const std::string levelId = leaderboardIdToLevelId(leaderboardId);
    if (levelId.find('-') == std::string::npos) continue;  // the game's and the worlds' totals
    // The maximum is looked up in maxScores first, so a level that was worked out once is not
    // worked out again on the next fetch.
    const auto remote = readRemote(levelId, record, [&]() -> std::optional<double> {
      const auto known = maxScores.find(levelId);
      if (known != maxScores.end()) return known->second;
      return maxScores[levelId] = maxScoreOf(levelId);
    });
    if (!remote) continue;
    // Each accepted record counts here, even one whose score is below the local one, since it
    // still shows how far the player has come.
    if (highest.empty() || levelRank(levelId) > levelRank(highest)) highest = levelId;
    const auto it = local.find(levelId);
    if (it == local.end()) {
      additions.push_back(*remote);
      unlocks.push_back(*remote);
      inStep.insert(levelId);
      continue;
    }
    // An entry can exist without a readable score. It then takes the remote score but no unlock
    // row, unlike a level that has no entry.
    const auto localScore = it->second.score ? parseFiniteNumber(*it->second.score) : std::nullopt;
    if (!localScore) {
      additions.push_back(*remote);
      inStep.insert(levelId);
    } else if (remote->score > *localScore) {
      updates.push_back(*remote);
      inStep.insert(levelId);
    } else if (remote->score == *localScore) {
      inStep.insert(levelId);
    }
  }
  // Finds rows marked as synchronised that the service does not match: with 500 here and 300
  // there, the level is queued again. So is a level that the answer lacks or whose record was
  // skipped. Rows in another state are passed over.
  std::vector<SyncStateEntry> requeue;
  for (const auto& [levelId, entry] : local) {
    if (!entry.score || entry.synchronisationState != SYNC_STATE_SYNC || inStep.contains(levelId)) continue;
    requeue.push_back({levelId, *entry.score, entry.solution, entry.nbStars});
  }
  // An answer that names no level unlocks nothing and pushes nothing; what it lacks is re-queued.
  std::optional<NextLevel> next;
  if (!highest.empty()) {
    storeScore();  // what was pending before the merge; the re-queued levels go with the next push
    next = getNextLevelId(getWorldNumber(highest).value_or(0), highest);
  }
  // All writes share one batch, and the first false ends it, so an unlocked level cannot be kept
  // without the scores that came with it.
  storage.batch("merging the service's best scores", [&] {
    if (next) database.unlockLevel(next->levelId);
    for (const auto& remote : updates) {
      if (!writeScore(storage, remote)) return false;
    }
    for (const auto& remote : additions) {
      if (!writeScore(storage, remote)) return false;
    }
    // Only levels new to this device get a lock row, stored as false, meaning unlocked.
    for (const auto& remote : unlocks) {
      if (!storage.addData(DatabaseHelper::lockKey(remote.levelId), false, SYNC_STATE_SYNC, timeOf(remote))) return false;
    }
    return requeue.empty() || database.bulkUpdateSyncState(requeue);
  });  // a failure is logged by the storage and leaves the save file as it was
}

}  // namespace game
