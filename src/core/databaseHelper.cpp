/*
 * Keeps progress, settings and best runs as rows of one key-value table, where a key is a fixed
 * name or a prefix followed by a level, world, tutorial or count. Groups of rows are found with
 * LIKE patterns, and several readers then check the prefix exactly. Rows of a best run also carry
 * a synchronisation state and a time: local saves mark them as waiting, getScoresToSync collects
 * those, and setSynced settles them. Scores merged with the service enter through the bulk
 * methods, which skip unknown levels.
 */
#include "core/databaseHelper.hpp"

#include "core/gameConfiguration.hpp"
#include "core/levelIds.hpp"
#include "core/levelProgress.hpp"
#include "core/simpleTable.hpp"
#include "engine/core/log.hpp"

#include <cmath>

namespace game {
namespace {

using Config = GameConfiguration;

// These texts are part of the keys in players' save files; changing one cuts the game off from the
// rows already stored under it.
constexpr std::string_view SCORE_PREFIX = "level-score-";
constexpr std::string_view SOLUTION_PREFIX = "level-solution-";
constexpr std::string_view UNLOCKED_LEVELS_PREFIX = "has-unlocked-level-";
constexpr std::string_view SOUND_MUTED_KEY = "settings-soundMuted";
constexpr std::string_view GAME_ENDED_KEY = "game-ended";
constexpr std::string_view RATING_MUTED_KEY = "isRatingMuted";
constexpr std::string_view SHOWN_RATING_PREFIX = "has-shown-rating-";

std::string join(std::string_view prefix, std::string_view id) { return std::string(prefix) + std::string(id); }
std::string join(std::string_view prefix, int id) { return join(prefix, std::to_string(id)); }

bool startsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

// Keys from outside (the score service) name a level of the catalogue before they name a row.
bool isKnownLevel(std::string_view levelId) {
  if (isCatalogueLevelId(levelId)) return true;
  engine::log::warn("storage: ignored score of unknown level '{}'", levelId);
  return false;
}

// A merged score must be a number to be stored: a NaN would read back as no best at all.
bool isUsableMerge(std::string_view levelId, const MergedScore& merged) {
  if (!isKnownLevel(levelId)) return false;
  if (std::isfinite(merged.score)) return true;
  engine::log::warn("storage: ignored non-finite score of level '{}'", levelId);
  return false;
}

// The service's time is a number of milliseconds; any other text counts as no time.
std::optional<std::string> serviceTime(const MergedScore& merged) {
  // The text is handed on as it came; parsing only decides whether it counts as a time.
  if (merged.time && parseFiniteNumber(*merged.time)) return merged.time;
  return std::nullopt;
}

}  // namespace

DatabaseHelper::DatabaseHelper(KeyValueStorage& storage, engine::EventDispatcher& runtime,
                               PreciseClock& clock)
    : storage(storage), runtime(runtime), clock(clock) {
  // Registered on construction, so it is in place before open runs the version check.
  runtime.addListener("migrateDB", ownerId(), [this](const engine::Event& event) {
    migrateDB(static_cast<int>(event.getNumber("destinationVersion")));
    return false;
  });
}

bool DatabaseHelper::open(const std::filesystem::path& documentsFolder) {
  // When the file cannot be opened, the version check is skipped and the caller gets false.
  if (!storage.initDb(documentsFolder)) return false;
  storage.checkDBVersion();
  return true;
}

void DatabaseHelper::migrateDB(int destinationVersion) {
  // Only a move to the current version is handled; any other destination leaves the data as it is.
  if (destinationVersion != CURRENT_DB_VERSION) return;
  // Migration clears the old data instead of converting it. The version is written afterwards, so
  // that it goes into the cleaned table.
  storage.cleanDB();
  storage.addOrUpdateData(Config::VERSION_DB_KEY, CURRENT_DB_VERSION);
}

void DatabaseHelper::cleanDB() { storage.cleanDB(); }

// Level "1-2" has its score under "level-score-1-2"; the other key builders work the same way with
// their own prefix.
std::string DatabaseHelper::scoreKey(std::string_view levelId) { return join(SCORE_PREFIX, levelId); }
std::string DatabaseHelper::starsKey(std::string_view levelId) {
  return join(Config::LEVEL_NB_STAR_ID_PREFIX, levelId);
}
std::string DatabaseHelper::solutionKey(std::string_view levelId) { return join(SOLUTION_PREFIX, levelId); }
std::string DatabaseHelper::lockKey(std::string_view levelId) {
  return join(Config::LEVEL_LOCKED_ID_PREFIX, levelId);
}

std::string DatabaseHelper::timestamp() { return std::to_string(clock.getPreciseTimeStamp()); }

// A missing row reads as false, and so does any text other than exactly "true".
bool DatabaseHelper::flag(std::string_view key) const { return storage.getData(key, "false") == "true"; }

// Progress.

void DatabaseHelper::unlockLevel(std::string_view levelId) { storage.addData(lockKey(levelId), false); }

bool DatabaseHelper::isLevelUnlocked(std::string_view levelId) const {
  // The row tells whether the level is locked, so unlocked is the text "false". A missing row has
  // no value, which does not equal "false", and the level counts as locked.
  return storage.getData(lockKey(levelId)) == "false";
}

// The presence of a lock row is what counts here; its value is not read.
std::vector<std::string> DatabaseHelper::getUnlockedLevels() const {
  std::vector<std::string> ids;
  for (const auto& row : storage.getDatas(join(Config::LEVEL_LOCKED_ID_PREFIX, "%"))) {
    // LIKE ignores case; only the game's own spelling of the prefix counts.
    if (startsWith(row.key, Config::LEVEL_LOCKED_ID_PREFIX)) {
      ids.push_back(row.key.substr(Config::LEVEL_LOCKED_ID_PREFIX.size()));
    }
  }
  return ids;
}

// A level's star row and lock row meet in the same LevelState, whichever comes first. When one of
// them is missing, its field keeps the default.
std::map<std::string, LevelState> DatabaseHelper::getLevelState(int world) const {
  std::map<std::string, LevelState> states;
  for (const auto& row : storage.getDatas(Config::levelFilter(world))) {
    std::string id;
    // One pattern brings both kinds of row, so the star keyword decides which prefix the key has
    // to start with and where the id begins.
    const bool isStars = row.key.find(Config::NB_STAR_KW) != std::string::npos;
    if (isStars && startsWith(row.key, Config::LEVEL_NB_STAR_ID_PREFIX)) {
      id = row.key.substr(Config::LEVEL_NB_STAR_ID_PREFIX.size());
    } else if (!isStars && startsWith(row.key, Config::LEVEL_LOCKED_ID_PREFIX)) {
      id = row.key.substr(Config::LEVEL_LOCKED_ID_PREFIX.size());
    } else {
      continue;
    }
    if (getWorldNumber(id) != world) continue;  // "2-1-old" matches world 1's pattern
    if (isStars) {
      // Text that is no finite number leaves nbStar empty rather than 0.
      states[id].nbStar = parseFiniteNumber(row.value);
    } else {
      states[id].isLocked = row.value == "true";
    }
  }
  return states;
}

void DatabaseHelper::unlockWorld(int world) {
  storage.addData(join(Config::WORLD_LOCKED_ID_PREFIX, world), false);
}

bool DatabaseHelper::isWorldUnlocked(int world) const {
  return storage.getData(join(Config::WORLD_LOCKED_ID_PREFIX, world)) == "false";
}

std::map<std::string, WorldState> DatabaseHelper::getWorldsStates() const {
  std::map<std::string, WorldState> states;
  for (const auto& row : storage.getDatas(join(Config::WORLD_LOCKED_ID_PREFIX, "%"))) {
    if (!startsWith(row.key, Config::WORLD_LOCKED_ID_PREFIX)) continue;
    // Keeps the raw text beside the flag. The map's key is the world number as text, so "10" sorts
    // before "2".
    states[row.key.substr(Config::WORLD_LOCKED_ID_PREFIX.size())] = {row.value == "true", row.value};
  }
  return states;
}

// Asks for the ids that follow the levels already unlocked, then leaves a marker under the count
// itself. After unlockLevels(10), hasUnlockedLevels(10) is true; batches of the same size share
// one marker.
void DatabaseHelper::unlockLevels(int count) {
  for (const auto& id : getNextLevelIds(getUnlockedLevels(), count)) unlockLevel(id);
  storage.addData(join(UNLOCKED_LEVELS_PREFIX, count), true);
}

bool DatabaseHelper::hasUnlockedLevels(int count) const { return flag(join(UNLOCKED_LEVELS_PREFIX, count)); }

// Tutorials.

void DatabaseHelper::setTutorialPlayed(std::string_view tutorialId) {
  storage.addData(join(Config::TUTORIAL_LEVEL_PREFIX, tutorialId), true);
}

bool DatabaseHelper::hasPlayedTutorial(std::string_view tutorialId) const {
  return flag(join(Config::TUTORIAL_LEVEL_PREFIX, tutorialId));
}

// Without its row the tutorial reads as not played, so no "false" has to be stored.
void DatabaseHelper::resetTutorialState(std::string_view tutorialId) {
  storage.deleteKey(join(Config::TUTORIAL_LEVEL_PREFIX, tutorialId));
}

void DatabaseHelper::deleteAllTutorials() {
  storage.deleteMatching(join(Config::TUTORIAL_LEVEL_PREFIX, "%"));
}

// Settings.

void DatabaseHelper::setMutedMusic(bool muted) {
  // Stored before the event goes out, so a listener that asks isSoundMuted gets the new value.
  storage.addOrUpdateData(SOUND_MUTED_KEY, muted);
  engine::Event event("soundMuteChanged");
  event.set("isMuted", muted);
  runtime.dispatch(event);
}

bool DatabaseHelper::isSoundMuted() const { return flag(SOUND_MUTED_KEY); }

// The first read of a volume stores the fallback and announces it under the given event field.
// This also creates the row that setVolume later updates. A row that holds no number is left as it
// is: the caller gets the fallback, with a warning and no event.
double DatabaseHelper::volume(std::string_view key, int fallback, std::string_view field) {
  if (const auto stored = storage.getData(key)) {
    if (const auto number = parseFiniteNumber(*stored)) return *number;
    engine::log::warn("storage: '{}' holds no volume; using {}", key, fallback);
    return fallback;
  }
  storage.addData(key, fallback);
  engine::Event event("volumeChanged");
  event.set(field, fallback);
  runtime.dispatch(event);
  return fallback;
}

// The value is neither clamped nor checked here, so its range is up to the caller. Listeners hear
// of it after it is stored.
void DatabaseHelper::setVolume(std::string_view key, double value, std::string_view field) {
  storage.updateData(key, value);
  engine::Event event("volumeChanged");
  event.set(field, value);
  runtime.dispatch(event);
}

double DatabaseHelper::getMusicVolume() {
  return volume(Config::MUSIC_VOLUME_KEY, Config::DEFAULT_MUSIC_VOLUME, "musicVolume");
}
double DatabaseHelper::getSoundVolume() {
  return volume(Config::SOUND_VOLUME_KEY, Config::DEFAULT_SOUND_VOLUME, "soundVolume");
}
void DatabaseHelper::setMusicVolume(double value) { setVolume(Config::MUSIC_VOLUME_KEY, value, "musicVolume"); }
void DatabaseHelper::setSoundVolume(double value) { setVolume(Config::SOUND_VOLUME_KEY, value, "soundVolume"); }

// Flags.

void DatabaseHelper::setGameEnded(bool ended) { storage.addData(GAME_ENDED_KEY, ended); }
bool DatabaseHelper::hasEndedGame() const { return flag(GAME_ENDED_KEY); }
void DatabaseHelper::setIsRatingMuted(bool muted) { storage.addData(RATING_MUTED_KEY, muted); }
bool DatabaseHelper::isRatingMuted() const { return flag(RATING_MUTED_KEY); }
void DatabaseHelper::setHasShownRatingBox(int threshold, bool shown) {
  storage.addData(join(SHOWN_RATING_PREFIX, threshold), shown);
}
bool DatabaseHelper::hasShownRatingBox(int threshold) const { return flag(join(SHOWN_RATING_PREFIX, threshold)); }

// A level's best run.

std::optional<std::string> DatabaseHelper::getLevelSolution(std::string_view levelId) const {
  return storage.getData(solutionKey(levelId));
}
// The solution row alone decides; a score or stars without one do not count as a saved game.
bool DatabaseHelper::hasSavedGames(std::string_view levelId) const { return getLevelSolution(levelId).has_value(); }
std::optional<std::string> DatabaseHelper::getNbStars(std::string_view levelId) const {
  return storage.getData(starsKey(levelId));
}
std::optional<std::string> DatabaseHelper::getHighScore(std::string_view levelId) const {
  return storage.getData(scoreKey(levelId));
}

// Adds or updates depending on whether the level has a solution yet. Either way the row is marked
// as waiting for synchronisation with the present time.
void DatabaseHelper::setOrUpdateSolution(std::string_view levelId, std::string_view blockPositions) {
  const std::string time = timestamp();
  const std::string key = solutionKey(levelId);
  if (storage.getData(key)) {
    storage.updateData(key, blockPositions, SYNC_STATE_TO_SYNC, time);
  } else {
    storage.addData(key, blockPositions, SYNC_STATE_TO_SYNC, time);
  }
}

// All three rows go to storage in one batch and share one time, so the solution, score and stars
// of a run stay together. The result is that of the batch.
bool DatabaseHelper::saveBestRun(std::string_view levelId, std::string_view blockPositions, double score,
                                 int stars) {
  const std::string time = timestamp();
  return storage.bulkPut({{solutionKey(levelId), blockPositions, SYNC_STATE_TO_SYNC, time},
                          {scoreKey(levelId), score, SYNC_STATE_TO_SYNC, time},
                          {starsKey(levelId), stars, SYNC_STATE_TO_SYNC, time}});
}

// For a level that has no score row yet; updateHightScore is the counterpart for one that has.
// Neither touches the solution, which setOrUpdateSolution stores.
void DatabaseHelper::persistHighScore(std::string_view levelId, double score, int stars) {
  const std::string time = timestamp();
  storage.addData(scoreKey(levelId), score, SYNC_STATE_TO_SYNC, time);
  storage.addData(starsKey(levelId), stars, SYNC_STATE_TO_SYNC, time);
}

void DatabaseHelper::updateHightScore(std::string_view levelId, double score, int stars) {
  const std::string time = timestamp();
  storage.updateData(scoreKey(levelId), score, SYNC_STATE_TO_SYNC, time);
  storage.updateData(starsKey(levelId), stars, SYNC_STATE_TO_SYNC, time);
}

void DatabaseHelper::deleteEveryThingLevel(std::string_view levelId) {
  for (const auto& key : {solutionKey(levelId), lockKey(levelId), starsKey(levelId), scoreKey(levelId)}) {
    storage.deleteKey(key);
  }
}

// The lock row and the solution stay, so an unlocked level remains unlocked after its score is
// gone.
void DatabaseHelper::deleteScoringLevel(std::string_view levelId) {
  storage.deleteKey(starsKey(levelId));
  storage.deleteKey(scoreKey(levelId));
}

// Renames the same four rows that deleteEveryThingLevel removes, each in a call of its own rather
// than as one batch.
void DatabaseHelper::moveEveryThingLevel(std::string_view from, std::string_view to) {
  storage.updateKey(solutionKey(from), solutionKey(to));
  storage.updateKey(lockKey(from), lockKey(to));
  storage.updateKey(starsKey(from), starsKey(to));
  storage.updateKey(scoreKey(from), scoreKey(to));
}

// Totals.

double DatabaseHelper::sumOf(std::string_view pattern) const {
  // TOTAL gives 0.0 when no row matches, where SUM would give NULL, and text that is no number
  // adds 0. The pattern is bound as a parameter, not put into the SQL text.
  const auto rows = storage.customRequest("SELECT TOTAL(value) FROM storage WHERE key LIKE ?",
                                          {std::string(pattern)});
  // A failed query also counts as 0, so callers cannot tell it from an empty table.
  if (!rows || rows->values.empty()) return 0;
  const auto& value = rows->values.front().front();
  if (const auto* real = std::get_if<double>(&value)) return *real;
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return static_cast<double>(*whole);
  return 0;
}

double DatabaseHelper::getWorldScore(int world) const {
  // The dash closes the world number: world 1 asks for "level-score-1-%", which "level-score-10-3"
  // does not match.
  return sumOf(join(SCORE_PREFIX, std::to_string(world) + "-%"));
}

double DatabaseHelper::getGlobalScore() const { return sumOf(join(SCORE_PREFIX, "%")); }

// Without a world the stars of all levels are added up. A value that is no finite number adds 0
// instead of spoiling the total.
double DatabaseHelper::getTotalNbStars(std::optional<int> world) const {
  const std::string pattern = world ? join(Config::LEVEL_NB_STAR_ID_PREFIX, std::to_string(*world) + "-%")
                                    : join(Config::LEVEL_NB_STAR_ID_PREFIX, "%");
  double total = 0;
  for (const auto& row : storage.getDatas(pattern)) total += parseFiniteNumber(row.value).value_or(0);
  return total;
}

// Synchronisation.

std::map<std::string, ScoreEntry> DatabaseHelper::getAllScores() const {
  // Built in passes over scores, unlocked levels, solutions and stars, joined by level id. Any
  // pass can create an entry, so one may hold a solution and no score. The entry's own id and
  // synchronisation state are filled in by the score pass alone; elsewhere the map's key
  // identifies the level.
  std::map<std::string, ScoreEntry> scores;
  for (const auto& row : storage.getDatas(join(SCORE_PREFIX, "%"))) {
    if (!startsWith(row.key, SCORE_PREFIX)) continue;
    const std::string id = row.key.substr(SCORE_PREFIX.size());
    auto& entry = scores[id];
    entry.id = id;
    entry.score = row.value;
    entry.synchronisationState = row.synchronisationState;
  }
  // Indexing is enough: it creates an empty entry for an unlocked level without a score and leaves
  // an existing one untouched.
  for (const auto& id : getUnlockedLevels()) scores[id];
  for (const auto& row : storage.getDatas(join(SOLUTION_PREFIX, "%"))) {
    if (startsWith(row.key, SOLUTION_PREFIX)) scores[row.key.substr(SOLUTION_PREFIX.size())].solution = row.value;
  }
  for (const auto& row : storage.getDatas(join(Config::LEVEL_NB_STAR_ID_PREFIX, "%"))) {
    if (startsWith(row.key, Config::LEVEL_NB_STAR_ID_PREFIX)) {
      scores[row.key.substr(Config::LEVEL_NB_STAR_ID_PREFIX.size())].nbStars = row.value;
    }
  }
  return scores;
}

// Joins the waiting rows into one entry per level. Only the parts that wait are filled, so a level
// whose solution alone changed has no score or stars here.
std::map<std::string, PendingScore> DatabaseHelper::getScoresToSync() const {
  std::map<std::string, PendingScore> pending;
  // The cast makes numeric values arrive as text, which the string checks below depend on. The
  // order by rowid decides which row of a level is met first, and with it the entry's timestamp.
  const auto rows = storage.customRequest(
      "SELECT key, CAST(value AS TEXT), timestamp FROM storage WHERE synchronisationState = ? "
      "ORDER BY rowid",
      {std::int64_t{SYNC_STATE_TO_SYNC}});
  // A failed query looks the same as nothing waiting.
  if (!rows) return pending;
  for (const auto& row : rows->values) {
    const auto* key = std::get_if<std::string>(&row[0]);
    const auto* value = std::get_if<std::string>(&row[1]);
    const auto* stamp = std::get_if<std::string>(&row[2]);
    // A NULL value is not a string, so such a row is skipped; a missing time alone does not
    // exclude it.
    if (!key || !value) continue;
    // A pointer to the member to fill, chosen by prefix, lets one assignment serve all three kinds
    // of row. "level-score-1-2" selects score and leaves the id "1-2".
    std::optional<std::string> PendingScore::*field = nullptr;
    std::string_view prefix;
    if (startsWith(*key, SOLUTION_PREFIX)) {
      field = &PendingScore::solution;
      prefix = SOLUTION_PREFIX;
    } else if (startsWith(*key, SCORE_PREFIX)) {
      field = &PendingScore::score;
      prefix = SCORE_PREFIX;
    } else if (startsWith(*key, Config::LEVEL_NB_STAR_ID_PREFIX)) {
      field = &PendingScore::stars;
      prefix = Config::LEVEL_NB_STAR_ID_PREFIX;
    } else {
      continue;
    }
    const std::string id = key->substr(prefix.size());
    // Must be asked before pending[id] creates the entry, or no row would ever count as the first.
    const bool first = !pending.contains(id);
    auto& entry = pending[id];
    // Later rows of the level do not change the time. The text "NULL" marks a row that has none.
    if (first) entry.timestamp = stamp ? *stamp : "NULL";
    entry.*field = *value;
  }
  return pending;
}

void DatabaseHelper::setSynced(const std::vector<std::string>& keys) {
  storage.setSyncState(SYNC_STATE_SYNC, keys);
}

// Inserts levels merged with the service. Their rows are marked as synchronised, so
// getScoresToSync does not pick them up again. A level that fails the check is left out and the
// others still go in.
bool DatabaseHelper::bulkAddScore(const std::map<std::string, MergedScore>& scores) {
  std::vector<BatchRow> rows;
  for (const auto& [id, merged] : scores) {
    if (!isUsableMerge(id, merged)) continue;
    // A new row gets a time text in any case, "NULL" when the service gave no usable one;
    // bulkUpdateScore passes an empty optional instead.
    const std::optional<std::string> time = serviceTime(merged).value_or("NULL");
    rows.push_back({scoreKey(id), merged.score, SYNC_STATE_SYNC, time});
    rows.push_back({starsKey(id), merged.nbStars, SYNC_STATE_SYNC, time});
    // The value is the locked flag, so false is what unlocks the level.
    if (merged.unlock) rows.push_back({lockKey(id), false, SYNC_STATE_SYNC, time});
    if (merged.solution) rows.push_back({solutionKey(id), *merged.solution, SYNC_STATE_SYNC, time});
  }
  return storage.bulkInsert(rows);
}

// Like bulkAddScore, but for rows that already exist. It writes no lock row, so merged.unlock has
// no effect here.
bool DatabaseHelper::bulkUpdateScore(const std::map<std::string, MergedScore>& scores) {
  std::vector<BatchRow> rows;
  for (const auto& [id, merged] : scores) {
    if (!isUsableMerge(id, merged)) continue;
    const auto time = serviceTime(merged);
    rows.push_back({scoreKey(id), merged.score, SYNC_STATE_SYNC, time});
    rows.push_back({starsKey(id), merged.nbStars, SYNC_STATE_SYNC, time});
    if (merged.solution) rows.push_back({solutionKey(id), *merged.solution, SYNC_STATE_SYNC, time});
  }
  return storage.bulkUpdate(rows);
}

// Writes the given values and marks them as waiting, so the next getScoresToSync returns them. The
// score row is written for each known level, solution and stars just when the entry has them, and
// no new time is supplied.
bool DatabaseHelper::bulkUpdateSyncState(const std::vector<SyncStateEntry>& entries) {
  std::vector<BatchRow> rows;
  for (const auto& entry : entries) {
    if (!isKnownLevel(entry.id)) continue;
    rows.push_back({scoreKey(entry.id), entry.score, SYNC_STATE_TO_SYNC, std::nullopt});
    if (entry.solution) rows.push_back({solutionKey(entry.id), *entry.solution, SYNC_STATE_TO_SYNC, std::nullopt});
    if (entry.nbStars) rows.push_back({starsKey(entry.id), *entry.nbStars, SYNC_STATE_TO_SYNC, std::nullopt});
  }
  return storage.bulkUpdate(rows);
}

}  // namespace game
