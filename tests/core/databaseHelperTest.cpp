/*
 * Exercises the saved progress on a real file in a temporary folder: seeding, migration, unlocks,
 * settings, scores, merges and a process killed while writing. The tests call DatabaseHelper for
 * the game's operations and look at the raw rows through the KeyValueStorage that it works on.
 * restart drops both objects and opens the same file again, which runs the version check once
 * more. Time comes from the fixture's seconds and runMs, so timestamps can be compared exactly.
 */
#include "core/databaseHelper.hpp"

#include "engine/events/dispatcher.hpp"
#include "support/killedChild.hpp"
#include "support/logCapture.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>
#include <memory>
#include <random>

namespace {

using game::DatabaseHelper;
using game::KeyValueStorage;
using game::StorageRow;

class databaseHelper : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.addListener("volumeChanged", {}, [this](const engine::Event& e) {
      // Music and sound events carry different fields; both go into one list, which keeps the
      // order in which they were announced.
      announced.push_back(e.has("musicVolume") ? e.getNumber("musicVolume") : e.getNumber("soundVolume"));
      return false;
    });
    ASSERT_TRUE(helper->open(folder.path()));
  }

  // The pattern follows SQL LIKE, where % stands for any run of characters, so the default lists
  // all rows.
  std::vector<std::string> keys(std::string_view pattern = "%") const {
    std::vector<std::string> found;
    for (const auto& row : storage->getDatas(pattern)) found.push_back(row.key);
    return found;
  }
  // at(0) throws when no row matches, so a missing row fails the test instead of reading past the
  // end.
  StorageRow row(std::string_view key) const { return storage->getDatas(key).at(0); }

  // Opens the same file again, as the next start of the game does.
  void restart() {
    // The helper refers to the storage, so it goes first. The assignment on the next line then
    // destroys the old storage before the file is opened again.
    helper.reset();
    storage = std::make_unique<KeyValueStorage>(runtime);
    helper = std::make_unique<DatabaseHelper>(*storage, runtime, clock);
    ASSERT_TRUE(helper->open(folder.path()));
  }

  testing_support::TempFolder folder;
  engine::EventDispatcher runtime;
  std::int64_t seconds = 1700000000;
  double runMs = 0;
  game::PreciseClock clock{[this] { return seconds; }, [this] { return runMs; }};
  // Members are built in this order and destroyed in reverse, so the helper goes before the
  // storage, and both go before the clock and the dispatcher they use.
  std::unique_ptr<KeyValueStorage> storage = std::make_unique<KeyValueStorage>(runtime);
  std::unique_ptr<DatabaseHelper> helper = std::make_unique<DatabaseHelper>(*storage, runtime, clock);
  std::vector<double> announced;
};

TEST_F(databaseHelper, aFreshInstallIsSeededAndVersioned) {
  EXPECT_EQ(keys(), (std::vector<std::string>{"world-islocked-1", "level-isLocked-1-1", "db-version"}));
  // A row is key, value, synchronisation state and timestamp. The state is -1 for rows that take
  // no part in synchronising, 0 for pending and 1 for synced.
  EXPECT_EQ(row("db-version"), (StorageRow{"db-version", "1", -1, "NULL"}));
  EXPECT_TRUE(helper->isWorldUnlocked(1));
  EXPECT_FALSE(helper->isWorldUnlocked(2));
  EXPECT_TRUE(helper->isLevelUnlocked("1-1"));
  EXPECT_FALSE(helper->isLevelUnlocked("1-2"));
  const auto worlds = helper->getWorldsStates();
  ASSERT_EQ(worlds.size(), 1u);
  // The key tells whether the world is locked, so the text "false" means open.
  EXPECT_FALSE(worlds.at("1").isLocked);
  EXPECT_EQ(worlds.at("1").valueText, "false");
}

TEST_F(databaseHelper, migrationOfAnOldFile) {
  struct Case {
    std::optional<const char*> version;
    bool wiped;
  };
  // A missing version, 0 or text that is no number leads to a wipe. The current 1 and the newer 2
  // are kept.
  const Case cases[] = {{std::nullopt, true}, {"0", true}, {"garbage", true}, {"1", false}, {"2", false}};
  for (const auto& c : cases) {
    storage->deleteKey("db-version");
    if (c.version) storage->addData("db-version", *c.version);
    // Serves as a marker: the seed does not unlock 1-5, so it survives only if the file was not
    // wiped.
    helper->unlockLevel("1-5");
    restart();
    EXPECT_EQ(helper->isLevelUnlocked("1-5"), !c.wiped) << c.version.value_or("none");
    if (c.wiped) {
      EXPECT_EQ(keys(), (std::vector<std::string>{"world-islocked-1", "level-isLocked-1-1", "db-version"}));
    } else {
      EXPECT_EQ(storage->getData("db-version"), *c.version);  // a newer file is kept as it is
    }
  }
}

// A wipe for a missing or unreadable version says so in one line and keeps the old file beside.
TEST_F(databaseHelper, aWipedSaveIsCopiedBesideFirst) {
  const auto backup = folder.path() / "data.db.bak";
  EXPECT_FALSE(std::filesystem::exists(backup)) << "a fresh install has nothing to keep";
  for (const std::optional<const char*> version : {std::optional<const char*>{}, {""}, {"garbage"}, {"0"}}) {
    SCOPED_TRACE(version.value_or("none"));
    storage->deleteKey("db-version");
    if (version) storage->addData("db-version", *version);
    helper->unlockLevel("1-5");
    // Created just before the restart, so that the single expected line can only come from this
    // one opening.
    testing_support::LogCapture log;
    restart();
    EXPECT_FALSE(helper->isLevelUnlocked("1-5"));
    ASSERT_EQ(log.captured().size(), 1u);
    EXPECT_NE(log.captured()[0].find((folder.path() / "data.db").string()), std::string::npos) << log.captured()[0];
    EXPECT_NE(log.captured()[0].find(backup.string()), std::string::npos) << log.captured()[0];
    KeyValueStorage kept{runtime};
    testing_support::TempFolder keptFolder;
    // The backup is copied under the name data.db because initDb takes a folder and not a file.
    // Opening it through a bare storage, without a helper, leaves out the migration, so the old
    // version row can be read as it was.
    std::filesystem::copy_file(backup, keptFolder.path() / "data.db");
    ASSERT_TRUE(kept.initDb(keptFolder.path()));
    EXPECT_EQ(kept.getData("level-isLocked-1-5"), "false");
    EXPECT_EQ(kept.getData("db-version"), version ? std::optional<std::string>(*version) : std::nullopt);
    // Removed so that the next case has to make its own copy.
    std::filesystem::remove(backup);
  }
  testing_support::LogCapture log;
  // The last wipe seeded the file with the current version, so this opening has nothing to
  // migrate, to copy or to report.
  restart();
  EXPECT_TRUE(log.captured().empty()) << "a versioned save is kept as it is";
  EXPECT_FALSE(std::filesystem::exists(backup));
}

// A copy that cannot be made keeps the save as it is, and the line says why the copy failed.
TEST_F(databaseHelper, aFailedCopyBeforeAWipeTellsItsOwnError) {
  storage->deleteKey("db-version");
  helper->unlockLevel("1-5");
  std::filesystem::create_directory(folder.path() / "data.db.bak");
  // A directory with something in it can be neither overwritten by a file nor simply removed, so
  // the copy fails. Either step may be the one that reports it, hence the two accepted messages
  // below.
  std::filesystem::create_directory(folder.path() / "data.db.bak" / "taken");
  testing_support::LogCapture log;
  restart();
  EXPECT_TRUE(helper->isLevelUnlocked("1-5"));
  ASSERT_EQ(log.countContaining("cannot be copied to"), 1u);
  // "Success" is the text for error code 0; finding it would mean that the line was built from a
  // result other than the failed copy's.
  EXPECT_EQ(log.countContaining(": Success;"), 0u) << log.captured()[0];
  EXPECT_EQ(log.countContaining("Is a directory") + log.countContaining("Directory not empty"), 1u)
      << log.captured()[0];
}

TEST_F(databaseHelper, unlocksAreInsertOnly) {
  storage->addData("level-isLocked-1-9", "true");
  // The row already exists with "true", so the insert changes nothing and the level stays locked.
  helper->unlockLevel("1-9");
  EXPECT_FALSE(helper->isLevelUnlocked("1-9"));
  helper->unlockLevel("1-2");
  helper->unlockWorld(2);
  // The list goes by the rows present and not by their value: 1-9 is in it although it is locked.
  // The order is that of insertion.
  EXPECT_EQ(helper->getUnlockedLevels(), (std::vector<std::string>{"1-1", "1-9", "1-2"}));
  EXPECT_TRUE(helper->isWorldUnlocked(2));
}

TEST_F(databaseHelper, levelStateOfOneWorld) {
  helper->unlockLevel("1-5");
  helper->setOrUpdateSolution("1-5", "id:1;x:2;y:3");
  helper->persistHighScore("1-5", 4200, 2);
  helper->unlockLevel("2-1");
  helper->persistHighScore("2-1", 100, 1);
  // Belongs to world 2 but has "-1-" further along in its key, so a loose match for world 1 would
  // pick it up.
  storage->addData("level-isLocked-2-1-old", "false");
  // Gives 1-7 a star row that is no number and no lock row, so both of its fields come out without
  // a value.
  storage->addData("level-nbStar-1-7", "abc");
  const auto states = helper->getLevelState(1);
  EXPECT_EQ(states, (std::map<std::string, game::LevelState>{
                        {"1-1", {false, std::nullopt}},
                        {"1-5", {false, 2}},
                        {"1-7", {std::nullopt, std::nullopt}}}));
}

TEST_F(databaseHelper, tutorialsAndFlags) {
  EXPECT_FALSE(helper->hasPlayedTutorial("a_b"));
  helper->setTutorialPlayed("a_b");
  // In a LIKE pattern the underscore matches any one character, so "a_b" would also match "axb".
  // Resetting the first must not delete the second.
  helper->setTutorialPlayed("axb");
  EXPECT_TRUE(helper->hasPlayedTutorial("a_b"));
  helper->resetTutorialState("a_b");
  EXPECT_FALSE(helper->hasPlayedTutorial("a_b"));
  EXPECT_TRUE(helper->hasPlayedTutorial("axb"));
  helper->deleteAllTutorials();
  EXPECT_FALSE(helper->hasPlayedTutorial("axb"));

  helper->setIsRatingMuted(true);
  // The second call does not change the stored row: the first write stays. The sound mute in the
  // next test does take its second value.
  helper->setIsRatingMuted(false);
  EXPECT_TRUE(helper->isRatingMuted());
  helper->setHasShownRatingBox(18, true);
  helper->setHasShownRatingBox(36, true);
  EXPECT_TRUE(helper->hasShownRatingBox(18));
  EXPECT_TRUE(helper->hasShownRatingBox(36));
  EXPECT_FALSE(helper->hasShownRatingBox(54));
  helper->setGameEnded(true);
  EXPECT_TRUE(helper->hasEndedGame());
}

TEST_F(databaseHelper, muteAndVolumes) {
  bool muted = true;
  runtime.addListener("soundMuteChanged", {}, [&](const engine::Event& e) {
    muted = e.getBool("isMuted");
    return false;
  });
  helper->setMutedMusic(true);
  helper->setMutedMusic(false);
  EXPECT_FALSE(muted);
  EXPECT_EQ(row("settings-soundMuted"), (StorageRow{"settings-soundMuted", "false", -1, "NULL"}));
  EXPECT_FALSE(helper->isSoundMuted());

  helper->setMusicVolume(3);  // no row yet: announced, not stored
  EXPECT_FALSE(storage->getData("music-volume"));
  // The first read stores the default 8 and announces it; the second finds the row and announces
  // nothing. That row is also what lets the later set to 5 be stored.
  EXPECT_EQ(helper->getMusicVolume(), 8);
  EXPECT_EQ(helper->getMusicVolume(), 8);
  EXPECT_EQ(helper->getSoundVolume(), 4);
  helper->setMusicVolume(5);
  helper->setSoundVolume(5);
  // In order: the 3 that was not stored, the defaults 8 and 4 from the first reads, then the two
  // sets to 5.
  EXPECT_EQ(announced, (std::vector<double>{3, 8, 4, 5, 5}));
  EXPECT_EQ(storage->getData("music-volume"), "5");
  EXPECT_EQ(helper->getSoundVolume(), 5);
}

TEST_F(databaseHelper, aFirstBestIsPendingWithOneTimestamp) {
  // The timestamp takes the clock's seconds and the milliseconds of the run within a second:
  // 1700000000 and 1234 % 1000 = 234 give 1700000000234.
  runMs = 1234;
  helper->setOrUpdateSolution("1-3", "id:1;x:16;y:16");
  helper->persistHighScore("1-3", 5230, 2);
  EXPECT_EQ(row("level-score-1-3"), (StorageRow{"level-score-1-3", "5230", 0, "1700000000234"}));
  EXPECT_EQ(row("level-nbStar-1-3"), (StorageRow{"level-nbStar-1-3", "2", 0, "1700000000234"}));
  EXPECT_EQ(row("level-solution-1-3").synchronisationState, 0);
  EXPECT_EQ(helper->getHighScore("1-3"), "5230");
  // The level's rows share one timestamp, and getScoresToSync joins them into one entry for the
  // level.
  EXPECT_TRUE(helper->hasSavedGames("1-3"));
  EXPECT_FALSE(helper->hasSavedGames("1-4"));

  const auto pending = helper->getScoresToSync();
  ASSERT_EQ(pending.size(), 1u);
  const auto& entry = pending.at("1-3");
  EXPECT_EQ(entry.score, "5230");
  EXPECT_EQ(entry.stars, "2");
  EXPECT_EQ(entry.solution, "id:1;x:16;y:16");
  EXPECT_EQ(entry.timestamp, "1700000000234");

  // Synced, then a better best: pending again.
  helper->setSynced({"level-score-1-3", "level-nbStar-1-3", "level-solution-1-3"});
  EXPECT_TRUE(helper->getScoresToSync().empty());
  seconds += 5;
  helper->setOrUpdateSolution("1-3", "id:1;x:32;y:16");
  // Overwrites the stored best and sets its state back to 0. Five seconds later on the clock gives
  // 1700000005234.
  helper->updateHightScore("1-3", 6000, 3);
  EXPECT_EQ(row("level-score-1-3"), (StorageRow{"level-score-1-3", "6000", 0, "1700000005234"}));
  EXPECT_EQ(helper->getScoresToSync().at("1-3").solution, "id:1;x:32;y:16");
  helper->persistHighScore("1-3", 1, 0);  // insert-only
  EXPECT_EQ(helper->getHighScore("1-3"), "6000");
}

TEST_F(databaseHelper, totals) {
  helper->persistHighScore("1-1", 1000, 1);
  helper->persistHighScore("1-2", 2500, 3);
  helper->persistHighScore("2-1", 700, 2);
  // Stars that are no number add nothing, so world 1 has 1 + 3 = 4.
  storage->addData("level-nbStar-1-9", "x");
  struct Case {
    int world;
    double score, stars;
  };
  const Case cases[] = {{1, 3500, 4}, {2, 700, 2}, {3, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(helper->getWorldScore(c.world), c.score) << c.world;
    EXPECT_EQ(helper->getTotalNbStars(c.world), c.stars) << c.world;
    EXPECT_EQ(helper->getWorldNbStars(c.world), c.stars) << c.world;
  }
  // 1000 + 2500 + 700 = 4200 points, and 1 + 3 + 2 = 6 stars.
  EXPECT_EQ(helper->getGlobalScore(), 4200);
  EXPECT_EQ(helper->getTotalNbStars(), 6);
}

TEST_F(databaseHelper, mergesFromTheScoreService) {
  helper->unlockLevel("1-2");
  // The last field is false for 1-2, which already has its unlock row, and true for 1-4, which
  // gains one here. An id that is not a level is left out without failing the batch.
  EXPECT_TRUE(helper->bulkAddScore({{"1-2", {900, 1, std::nullopt, "111", false}},
                                    {"1-4", {1800, 2, "id:1;x:1;y:1", std::nullopt, true}},
                                    {"../evil", {1, 1, std::nullopt, std::nullopt, true}}}));
  // Merged rows arrive with state 1, since the score service already has them, and a missing time
  // is stored as "NULL".
  EXPECT_EQ(row("level-score-1-4"), (StorageRow{"level-score-1-4", "1800", 1, "NULL"}));
  EXPECT_EQ(row("level-isLocked-1-4"), (StorageRow{"level-isLocked-1-4", "false", 1, "NULL"}));
  EXPECT_EQ(row("level-nbStar-1-2"), (StorageRow{"level-nbStar-1-2", "1", 1, "111"}));
  EXPECT_TRUE(helper->getScoresToSync().empty());
  EXPECT_TRUE(keys("%evil%").empty());

  // A batch that meets an existing row writes nothing of itself.
  EXPECT_FALSE(helper->bulkAddScore({{"1-3", {5, 1, std::nullopt, std::nullopt, true}},
                                     {"1-4", {5, 1, std::nullopt, std::nullopt, false}}}));
  // 1-3 had no rows and could have been written by itself; its absence shows that the batch was
  // undone as a whole.
  EXPECT_FALSE(helper->getHighScore("1-3"));

  EXPECT_TRUE(helper->bulkUpdateScore({{"1-4", {2500, 3, "id:2;x:1;y:1", "222", false}}}));
  EXPECT_EQ(row("level-solution-1-4"), (StorageRow{"level-solution-1-4", "id:2;x:1;y:1", 1, "222"}));
  EXPECT_EQ(row("level-nbStar-1-4"), (StorageRow{"level-nbStar-1-4", "3", 1, "222"}));

  // Puts the score and star rows back to pending. The solution is not given, so its row stays at 1
  // and is missing from the pending entry, while the timestamps keep their 222.
  EXPECT_TRUE(helper->bulkUpdateSyncState({{"1-4", "2500", std::nullopt, "3"}}));
  EXPECT_EQ(row("level-score-1-4"), (StorageRow{"level-score-1-4", "2500", 0, "222"}));
  EXPECT_EQ(row("level-solution-1-4").synchronisationState, 1);
  const auto pending = helper->getScoresToSync();
  EXPECT_EQ(pending.at("1-4").timestamp, "222");
  EXPECT_FALSE(pending.at("1-4").solution);

  const auto all = helper->getAllScores();
  EXPECT_EQ(all.at("1-4").score, "2500");
  EXPECT_EQ(all.at("1-4").synchronisationState, 0);
  EXPECT_EQ(all.at("1-4").nbStars, "3");
  // 1-1 has only its lock row, yet it is listed, with no score.
  EXPECT_FALSE(all.at("1-1").score);
  EXPECT_FALSE(all.at("1-1").isLocked);
  EXPECT_EQ(all.at("1-2").id, "1-2");
}

// Numbers read from the score service may be NaN or infinite, times may be any text.
TEST_F(databaseHelper, mergesKeepOnlyFiniteScoresAndNumericTimes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Gives the update loop further down an existing row to change, with score 100 and time 50.
  helper->bulkAddScore({{"1-2", {100, 1, std::nullopt, "50", false}}});
  struct Case {
    const char* level;
    double score;
    std::optional<std::string> time;
    bool stored;
    const char* timestamp;
  };
  // The first three have a good time but no finite score, and are skipped whole. The next two have
  // a good score but no usable time, so the score is kept with "NULL". The order matters to the
  // update loop, where 1-2 has to stay at 100 until the finite scores arrive.
  const Case cases[] = {
      {"1-3", nan, "60", false, ""},  {"1-4", inf, "60", false, ""},   {"1-5", -inf, "60", false, ""},
      {"1-6", 700, "soon", true, "NULL"}, {"1-7", 800, "inf", true, "NULL"}, {"1-8", 900, "70", true, "70"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(helper->bulkAddScore({{c.level, {c.score, 2, std::nullopt, c.time, true}}})) << c.level;
    // The middle % covers the score, star, solution and lock rows alike, so a skipped level may
    // not leave even one of them.
    const auto found = storage->getDatas(std::string("level-%-") + c.level);
    if (!c.stored) {
      EXPECT_TRUE(found.empty()) << c.level;
      continue;
    }
    EXPECT_EQ(row(std::string("level-score-") + c.level).timestamp, c.timestamp) << c.level;
  }
  for (const auto& c : cases) {
    EXPECT_TRUE(helper->bulkUpdateScore({{"1-2", {c.score, 3, std::nullopt, c.time, false}}})) << c.level;
    const StorageRow score = row("level-score-1-2");
    if (!c.stored) {
      EXPECT_EQ(score.value, "100") << c.level;  // the non-finite cases come first
      continue;
    }
    EXPECT_EQ(score.value, std::to_string(static_cast<int>(c.score))) << c.level;
  }
  // An unreadable time keeps the time the row had.
  EXPECT_EQ(row("level-score-1-2").timestamp, "70");
  helper->bulkUpdateScore({{"1-2", {950, 3, std::nullopt, "never", false}}});
  EXPECT_EQ(row("level-score-1-2").timestamp, "70");
  EXPECT_EQ(helper->getHighScore("1-2"), "950");
}

TEST_F(databaseHelper, moveAndDeleteALevel) {
  helper->setOrUpdateSolution("1-3", "s3");
  helper->persistHighScore("1-3", 300, 3);
  helper->unlockLevel("1-3");
  helper->persistHighScore("1-4", 400, 1);
  storage->addData("level-solution-1-4", "s4");
  helper->unlockLevel("1-4");
  // The target already has a score of 400 and the solution "s4"; the move replaces them instead of
  // stopping at the existing rows.
  helper->moveEveryThingLevel("1-3", "1-4");
  EXPECT_EQ(helper->getHighScore("1-4"), "300");
  EXPECT_EQ(helper->getLevelSolution("1-4"), "s3");
  EXPECT_TRUE(keys("%-1-3").empty());
  EXPECT_TRUE(helper->isLevelUnlocked("1-4"));

  helper->deleteScoringLevel("1-4");
  EXPECT_FALSE(helper->getHighScore("1-4"));
  // Deleting the scoring leaves behind something that still counts as a saved game; the full
  // delete takes that as well.
  EXPECT_TRUE(helper->hasSavedGames("1-4"));
  helper->deleteEveryThingLevel("1-4");
  EXPECT_TRUE(keys("%-1-4").empty());
}

TEST_F(databaseHelper, shareRewardsStopAtTheCatalogueEnd) {
  struct Case {
    const char* furthest;
    int count;
    std::vector<std::string> opened;
  };
  // Counting starts after the furthest unlocked level. From 1-23 five levels run over the end of
  // world 1 at 25 into 2-1, 2-2 and 2-3. From 4-22 only two are left before the catalogue ends at
  // 4-24, and from 4-24 none.
  const Case cases[] = {
      {"1-23", 5, {"1-24", "1-25", "2-1", "2-2", "2-3"}},
      {"4-22", 5, {"4-23", "4-24"}},
      {"4-24", 10, {}},
  };
  for (const auto& c : cases) {
    storage->cleanDB();
    helper->unlockLevel(c.furthest);
    helper->unlockLevels(c.count);
    // 1-1 is unlocked again after cleanDB, so it leads the list.
    std::vector<std::string> expected = {"1-1", c.furthest};
    expected.insert(expected.end(), c.opened.begin(), c.opened.end());
    EXPECT_EQ(helper->getUnlockedLevels(), expected) << c.furthest;
    // The reward is remembered by its count even when it opened nothing, as from 4-24, and the
    // rewards for 5 and 10 are kept apart.
    EXPECT_TRUE(helper->hasUnlockedLevels(c.count));
    EXPECT_FALSE(helper->hasUnlockedLevels(c.count == 5 ? 10 : 5));
  }
}

// A best run is one write: a process killed at any moment of it leaves the old best or the new
// one, never a new score with old stars or another run's solution.
TEST_F(databaseHelper, aKilledBestRunWriteLeavesTheOldOrTheNewRunWhole) {
  // Gives the first kill an old run to fall back on. It fits the rule used below: stars are the
  // score % 4.
  helper->saveBestRun("1-3", "run-0", 0, 0);
  // The fixed seed repeats the same delays, from 0 to 40 ms, with the same standard library.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> delayUs(0, 40000);
  for (int kill = 0; kill < 40; ++kill) {
    engine::EventDispatcher childRuntime;
    KeyValueStorage childStorage{childRuntime};
    DatabaseHelper writer{childStorage, childRuntime, clock};
    ASSERT_TRUE(testing_support::killWhileWorking(
        [&] {
          // Opened here and not beside its declaration, so the connection belongs to the process
          // that writes. _exit ends that process without running exit handlers or static
          // destructors.
          if (!writer.open(folder.path())) ::_exit(2);
        },
        [&] {
          // Only the kill ends this loop. Solution, score and stars all derive from run, so a mix
          // of two runs can be recognised: score 7 belongs with 3 stars and "run-7".
          for (int run = 1;; ++run) writer.saveBestRun("1-3", "run-" + std::to_string(run), run, run % 4);
        },
        std::chrono::microseconds(delayUs(random))));

    // The next start opens what the killed process left, including a write cut short. The score
    // may be lower than after the previous kill, as the loop counts from 1 again.
    restart();
    const auto score = helper->getHighScore("1-3");
    ASSERT_TRUE(score);
    EXPECT_EQ(helper->getNbStars("1-3"), std::to_string(std::stoi(*score) % 4)) << *score;
    EXPECT_EQ(helper->getLevelSolution("1-3"), "run-" + *score);
  }
  const auto check = storage->customRequest("PRAGMA integrity_check", {});
  ASSERT_TRUE(check);
  // SQLite answers the check with the single row "ok" when it finds no damage in the file.
  EXPECT_EQ(std::get<std::string>(check->values.front().front()), "ok");
}

}  // namespace
