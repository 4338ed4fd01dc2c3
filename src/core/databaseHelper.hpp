// The game's save vocabulary over the key/value table: unlocks, tutorials, settings and flags,
// each level's best run (score, stars, arrangement) with its sync bookkeeping, the totals, and
// the one migration. Most writes are insert-only, so an opened level never locks again.
#pragma once

#include "core/keyValueStorage.hpp"
#include "core/preciseClock.hpp"
#include "engine/core/owner.hpp"
#include "engine/events/dispatcher.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LevelState {
  std::optional<bool> isLocked;
  std::optional<double> nbStar;
  friend bool operator==(const LevelState&, const LevelState&) = default;
};

struct WorldState {
  bool isLocked = false;
  std::string valueText;
};

// One level in the all-scores map; fields are present only when their row exists.
struct ScoreEntry {
  bool isLocked = false;
  std::optional<std::string> id;
  std::optional<std::string> score;
  std::optional<int> synchronisationState;
  std::optional<std::string> solution;
  std::optional<std::string> nbStars;
};

// The pending rows of one level; `timestamp` is that of its first pending row.
struct PendingScore {
  std::string timestamp;
  std::optional<std::string> score;
  std::optional<std::string> stars;
  std::optional<std::string> solution;
};

// A best score from the score service, already read as numbers.
struct MergedScore {
  double score = 0;
  int nbStars = 0;
  std::optional<std::string> solution;
  std::optional<std::string> time;
  bool unlock = false;
};

struct SyncStateEntry {
  std::string id;
  std::string score;
  std::optional<std::string> solution;
  std::optional<std::string> nbStars;
};

class DatabaseHelper : public engine::Owner {
 public:
  DatabaseHelper(KeyValueStorage& storage, engine::EventDispatcher& runtime, PreciseClock& clock);

  // Opens the save file and checks its version; an old one migrates through "migrateDB".
  bool open(const std::filesystem::path& documentsFolder);

  // Progress.
  void unlockLevel(std::string_view levelId);
  bool isLevelUnlocked(std::string_view levelId) const;
  std::vector<std::string> getUnlockedLevels() const;
  std::map<std::string, LevelState> getLevelState(int world) const;
  void unlockWorld(int world);
  bool isWorldUnlocked(int world) const;
  std::map<std::string, WorldState> getWorldsStates() const;
  // The `count` levels after the furthest open one, then the reward flag for `count`.
  void unlockLevels(int count);
  bool hasUnlockedLevels(int count) const;

  // Tutorials.
  void setTutorialPlayed(std::string_view tutorialId);
  bool hasPlayedTutorial(std::string_view tutorialId) const;
  void resetTutorialState(std::string_view tutorialId);
  void deleteAllTutorials();

  // Settings; the volume setters announce the value even when no row exists yet.
  void setMutedMusic(bool muted);
  bool isSoundMuted() const;
  double getMusicVolume();
  double getSoundVolume();
  void setMusicVolume(double volume);
  void setSoundVolume(double volume);

  // Flags.
  void setGameEnded(bool ended);
  bool hasEndedGame() const;
  void setIsRatingMuted(bool muted);
  bool isRatingMuted() const;
  void setHasShownRatingBox(int threshold, bool shown);
  bool hasShownRatingBox(int threshold) const;

  // A level's best run.
  std::optional<std::string> getLevelSolution(std::string_view levelId) const;
  bool hasSavedGames(std::string_view levelId) const;
  std::optional<std::string> getNbStars(std::string_view levelId) const;
  std::optional<std::string> getHighScore(std::string_view levelId) const;
  void setOrUpdateSolution(std::string_view levelId, std::string_view blockPositions);
  // A new best run (arrangement, score and stars), pending for the score service, written in one
  // transaction over whatever the level held; false, with a log line, when nothing was written.
  bool saveBestRun(std::string_view levelId, std::string_view blockPositions, double score, int stars);
  void persistHighScore(std::string_view levelId, double score, int stars);
  void updateHightScore(std::string_view levelId, double score, int stars);
  void deleteEveryThingLevel(std::string_view levelId);
  void deleteScoringLevel(std::string_view levelId);
  void moveEveryThingLevel(std::string_view fromLevelId, std::string_view toLevelId);

  // Totals.
  double getWorldScore(int world) const;
  double getGlobalScore() const;
  double getTotalNbStars(std::optional<int> world = std::nullopt) const;
  double getWorldNbStars(int world) const { return getTotalNbStars(world); }

  // Synchronisation with the score service; each bulk operation is one batch, all or nothing.
  std::map<std::string, ScoreEntry> getAllScores() const;
  std::map<std::string, PendingScore> getScoresToSync() const;
  void setSynced(const std::vector<std::string>& keys);
  bool bulkAddScore(const std::map<std::string, MergedScore>& scores);
  bool bulkUpdateScore(const std::map<std::string, MergedScore>& scores);
  bool bulkUpdateSyncState(const std::vector<SyncStateEntry>& entries);

  void cleanDB();

  static std::string scoreKey(std::string_view levelId);
  static std::string starsKey(std::string_view levelId);
  static std::string solutionKey(std::string_view levelId);
  static std::string lockKey(std::string_view levelId);

 private:
  void migrateDB(int destinationVersion);
  bool flag(std::string_view key) const;
  double volume(std::string_view key, int fallback, std::string_view field);
  void setVolume(std::string_view key, double volume, std::string_view field);
  double sumOf(std::string_view pattern) const;
  std::string timestamp();

  KeyValueStorage& storage;
  engine::EventDispatcher& runtime;
  PreciseClock& clock;
};

}  // namespace game
