/*
 * Drives a key/value store over an SQLite file and compares what it reads back: single values as
 * text through getData, whole rows of key, value, sync state and timestamp through getDatas. The
 * fixture gives each test its own temporary folder and an opened storage, so a row seen in a test
 * is one it wrote itself or one of the two seeds. Where a test has to show what reached the disk,
 * it opens a further storage on the same folder. The fixture's dispatcher carries the migration
 * event.
 */
#include "core/keyValueStorage.hpp"

#include "engine/events/dispatcher.hpp"
#include "support/killedChild.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>

namespace {

using game::BatchRow;
using game::KeyValueStorage;
using game::StorageRow;

// Members are destroyed in reverse order, so the storage goes before the dispatcher it was given
// and before the folder that holds its file.
class keyValueStorage : public ::testing::Test {
 protected:
  // A failed ASSERT here makes GoogleTest skip the test body, so the tests may take an open
  // storage for granted.
  void SetUp() override { ASSERT_TRUE(storage.initDb(folder.path() / "docs")); }

  // Keeps the order getDatas returns, so comparing the result with a list checks the order of the
  // rows as well as their presence.
  std::vector<std::string> keys(std::string_view pattern) const {
    std::vector<std::string> found;
    for (const auto& row : storage.getDatas(pattern)) found.push_back(row.key);
    return found;
  }

  testing_support::TempFolder folder;
  engine::EventDispatcher runtime;
  KeyValueStorage storage{runtime};
};

// The seeds show what a row looks like when no state or time is given: state -1 and the text
// "NULL".
TEST_F(keyValueStorage, aFreshFileIsPrivateAndHoldsTheSeeds) {
  struct stat info {};
  ASSERT_EQ(::stat((folder.path() / "docs" / "data.db").c_str(), &info), 0);
  // The mask drops the file type bits of st_mode; 0600 leaves reading and writing to the owner
  // alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(storage.getDatas("%"),
            (std::vector<StorageRow>{{"world-islocked-1", "false", -1, "NULL"},
                                     {"level-isLocked-1-1", "false", -1, "NULL"}}));
}

// An absent version counts as 0 and an unreadable one as -1, and both ask for a migration to 1.
// Stored versions 1 and 2 dispatch nothing, so a save newer than the code is left alone.
TEST_F(keyValueStorage, versionCheck) {
  struct Case {
    std::optional<const char*> stored;
    std::optional<double> dispatchedSource;
  };
  const Case cases[] = {{std::nullopt, 0}, {"0", 0}, {"1", std::nullopt}, {"2", std::nullopt}, {"abc", -1}};
  for (const auto& c : cases) {
    // addData does not overwrite, so without this the row of the previous case would stay and hide
    // the new version.
    storage.deleteKey("db-version");
    if (c.stored) storage.addData("db-version", *c.stored);
    std::optional<double> source;
    double destination = 0;
    // The listener writes into locals of this pass, so it has to be removed before the pass ends.
    const auto id = runtime.addListener("migrateDB", {}, [&](const engine::Event& event) {
      source = event.getNumber("sourceVersion");
      destination = event.getNumber("destinationVersion");
      return false;
    });
    storage.checkDBVersion();
    runtime.removeListener(id);
    EXPECT_EQ(source, c.dispatchedSource) << c.stored.value_or("none");
    if (source) {
      EXPECT_EQ(destination, 1);
    }
  }
}

// addData keeps the first row whole, while addOrUpdateData replaces it whole: leaving out state
// and time resets 0 and "123" to -1 and "NULL".
TEST_F(keyValueStorage, insertOnlyAndUpdateRules) {
  storage.addData("k", "first", 0, "123");
  storage.addData("k", "second", 1, "456");
  EXPECT_EQ(storage.getDatas("k"), (std::vector<StorageRow>{{"k", "first", 0, "123"}}));

  storage.addOrUpdateData("k", "third");
  EXPECT_EQ(storage.getDatas("k"), (std::vector<StorageRow>{{"k", "third", -1, "NULL"}}));
  storage.addOrUpdateData("fresh", 5);
  EXPECT_EQ(storage.getData("fresh"), "5");

  // An update of an absent key adds no row, so the default comes back.
  storage.updateData("missing", "x");
  EXPECT_EQ(storage.getData("missing", "dflt"), "dflt");

  // No value is stored as the text "nil". getData treats that as absent and gives the default,
  // while getDatas shows the raw text.
  storage.addData("nothing", std::nullopt);
  EXPECT_EQ(storage.getData("nothing", "dflt"), "dflt");
  EXPECT_EQ(storage.getDatas("nothing").front().value, "nil");
}

// A double without a fraction loses its point, so 1000 and 1000.0 read back alike. Quotes and SQL
// in a value come back unchanged as plain text.
TEST_F(keyValueStorage, valuesBecomeText) {
  struct Case {
    game::StorageValue value;
    const char* text;
  };
  const Case cases[] = {{true, "true"},   {false, "false"}, {1000, "1000"},       {0.5, "0.5"},
                        {1000.0, "1000"}, {"it's", "it's"}, {"'; DROP TABLE storage; --", "'; DROP TABLE storage; --"}};
  int i = 0;
  for (const auto& c : cases) {
    const std::string key = "v" + std::to_string(i++);
    storage.addData(key, c.value);
    EXPECT_EQ(storage.getData(key), c.text);
  }
}

// In a LIKE pattern % stands for any run of characters and _ for exactly one. "level-scores" has
// no hyphen after "score", so neither pattern takes it.
TEST_F(keyValueStorage, likePatternsIgnoreCaseAndKeepInsertionOrder) {
  storage.addData("level-score-1-2", 10);
  storage.addData("LEVEL-SCORE-1-1", 20);
  storage.addData("level-score-2-1", 30);
  storage.addData("level-scores", 40);
  EXPECT_EQ(keys("level-score-1-%"), (std::vector<std::string>{"level-score-1-2", "LEVEL-SCORE-1-1"}));
  EXPECT_EQ(keys("level-score-_-1"), (std::vector<std::string>{"LEVEL-SCORE-1-1", "level-score-2-1"}));
  // Rows keep their insertion place when rewritten.
  storage.addOrUpdateData("level-score-1-2", 11);
  EXPECT_EQ(keys("level-score-1-%").front(), "level-score-1-2");
}

// Read as patterns, "a_b" would also take "axb", and "a%" would take "a%c" too. deleteKey compares
// the key literally; deleteMatching is the call that takes a pattern.
TEST_F(keyValueStorage, aSingleKeyIsDeletedExactly) {
  storage.addData("tutorial-level-a_b", true);
  storage.addData("tutorial-level-axb", true);
  storage.addData("tutorial-level-a%", true);
  storage.addData("tutorial-level-a%c", true);
  storage.deleteKey("tutorial-level-a_b");
  storage.deleteKey("tutorial-level-a%");
  EXPECT_EQ(keys("tutorial-level-%"), (std::vector<std::string>{"tutorial-level-axb", "tutorial-level-a%c"}));
  storage.deleteMatching("tutorial-level-%");
  EXPECT_TRUE(keys("tutorial-level-%").empty());
}

TEST_F(keyValueStorage, updateKeyReplacesTheTarget) {
  storage.addData("a", "from", 0, "1");
  storage.addData("b", "target");
  storage.addData("c", "other");
  EXPECT_TRUE(storage.updateKey("a", "b"));
  // The renamed row brings its value, state and time along and keeps its earlier place before "c".
  // The pattern "_" takes one-character keys, which leaves the seeds out.
  EXPECT_EQ(storage.getDatas("_"), (std::vector<StorageRow>{{"b", "from", 0, "1"}, {"c", "other", -1, "NULL"}}));
  // Renaming an absent key succeeds without effect; in particular the target row is not removed.
  EXPECT_TRUE(storage.updateKey("missing", "c"));
  EXPECT_EQ(storage.getData("c"), "other");
}

TEST_F(keyValueStorage, aBatchThatFailsHalfWayWritesNothing) {
  storage.addData("k2", "old");
  // "k2" exists already, so the second insert fails after "k1" went in, and "k1" has to be rolled
  // back with it.
  EXPECT_FALSE(storage.bulkInsert({{"k1", "a"}, {"k2", "b"}, {"k3", "c"}}));
  EXPECT_FALSE(storage.getData("k1"));
  EXPECT_FALSE(storage.getData("k3"));
  EXPECT_EQ(storage.getData("k2"), "old");

  EXPECT_TRUE(storage.bulkInsert({{"k1", "a"}, {"k3", "c", 1, "77"}}));
  // A batch row without a state is inserted with 0, unlike the -1 that addData gives.
  EXPECT_EQ(storage.getDatas("k_"), (std::vector<StorageRow>{{"k2", "old", -1, "NULL"},
                                                             {"k1", "a", 0, "NULL"},
                                                             {"k3", "c", 1, "77"}}));
}

TEST_F(keyValueStorage, aBatchThatThrowsRollsBackAndLaterBatchesStayWhole) {
  // The exception reaches the caller, but the row written before it is gone.
  EXPECT_THROW(storage.batch("throwing",
                             [&]() -> bool {
                               storage.addOrUpdateData("inside", "x");
                               throw std::runtime_error("boom");
                             }),
               std::runtime_error);
  EXPECT_FALSE(storage.getData("inside"));

  // Later batch writes get their own transaction again: one failing half-way leaves nothing.
  storage.addData("k2", "old");
  EXPECT_FALSE(storage.bulkInsert({{"k1", "a"}, {"k2", "b"}}));
  EXPECT_FALSE(storage.getData("k1"));
}

TEST_F(keyValueStorage, bulkUpdateKeepsTimestampsWhereNoneIsGiven) {
  storage.addData("a", "1", 0, "100");
  storage.addData("b", "2", 0, "200");
  // Row "b" gives neither state nor time: its state falls to -1 while its time stays "200". The
  // absent key is passed over without failing the batch or adding a row.
  EXPECT_TRUE(storage.bulkUpdate({{"a", "10", 1, "999"}, {"b", "20"}, {"missing", "30"}}));
  EXPECT_EQ(storage.getDatas("_"), (std::vector<StorageRow>{{"a", "10", 1, "999"}, {"b", "20", -1, "200"}}));
  EXPECT_FALSE(storage.getData("missing"));
}

TEST_F(keyValueStorage, syncStateOfListedKeys) {
  storage.addData("a", "1", 0);
  storage.addData("b", "2", 0);
  // An absent key in the list neither fails the call nor creates a row.
  EXPECT_TRUE(storage.setSyncState(1, {"a", "missing"}));
  EXPECT_EQ(storage.getDatas("a").front().synchronisationState, 1);
  EXPECT_EQ(storage.getDatas("b").front().synchronisationState, 0);
  EXPECT_FALSE(storage.getData("missing"));
}

TEST_F(keyValueStorage, cleanDBLeavesOnlyTheSeeds) {
  // The version row is deleted like any other, so a cleaned save has no version until one is
  // written again.
  storage.addData("db-version", 1);
  storage.addData("other", 1);
  EXPECT_TRUE(storage.cleanDB());
  EXPECT_EQ(keys("%"), (std::vector<std::string>{"world-islocked-1", "level-isLocked-1-1"}));
}

TEST_F(keyValueStorage, anExistingFileKeepsItsRows) {
  storage.addData("kept", "yes");
  KeyValueStorage reopened{runtime};
  ASSERT_TRUE(reopened.initDb(folder.path() / "docs"));
  EXPECT_EQ(reopened.getData("kept"), "yes");
  // Two seeds and the kept row: opening an existing file does not add the seeds a second time.
  EXPECT_EQ(reopened.getDatas("%").size(), 3u);
}

// Another connection holding the save file's lock for a moment: start-up goes on at once, and the
// write waits for the lock's end instead of the game.
TEST_F(keyValueStorage, aLockHeldForAMomentOnlyDelaysTheWrite) {
  auto holder = engine::sql::Database::open(folder.path() / "docs" / "data.db");
  ASSERT_TRUE(holder);
  ASSERT_TRUE(holder->exec("BEGIN EXCLUSIVE"));
  KeyValueStorage second{runtime};
  ASSERT_TRUE(second.initDb(folder.path() / "docs"));
  EXPECT_TRUE(second.addData("written", "yes"));
  EXPECT_EQ(second.getData("written"), "yes");
  // The write counts as done for the caller and can be read back, yet it is still waiting for the
  // file.
  EXPECT_TRUE(second.hasUnsaved());
  ASSERT_TRUE(holder->exec("COMMIT"));
  EXPECT_TRUE(second.retryUnsaved());
  // A third storage reads the row through the file, not through the storage that accepted it.
  KeyValueStorage reopened{runtime};
  ASSERT_TRUE(reopened.initDb(folder.path() / "docs"));
  EXPECT_EQ(reopened.getData("written"), "yes");
}

// A process killed while it writes a batch leaves all of the batch or none of it.
TEST_F(keyValueStorage, aKilledBatchWriteLeavesAllOrNothing) {
  constexpr int ROWS = 20000;
  // Left empty so that the first lambda builds it along with the rows, and the second lambda does
  // nothing but the batch write.
  std::optional<KeyValueStorage> writer;
  engine::EventDispatcher childRuntime;
  std::vector<BatchRow> rows;
  ASSERT_TRUE(testing_support::killWhileWorking(
      [&] {
        writer.emplace(childRuntime);
        if (!writer->initDb(folder.path() / "docs")) ::_exit(2);
        for (int i = 0; i < ROWS; ++i) rows.push_back({"batch-" + std::to_string(i), i});
      },
      [&] { writer->bulkInsert(rows); }));

  KeyValueStorage reader{runtime};
  ASSERT_TRUE(reader.initDb(folder.path() / "docs"));
  const auto written = reader.getDatas("batch-%").size();
  // A count between 0 and 20000 would mean that part of a transaction survived the kill.
  EXPECT_TRUE(written == 0 || written == ROWS) << written;
  const auto check = reader.customRequest("PRAGMA integrity_check", {});
  ASSERT_TRUE(check);
  // SQLite answers this check with a single row "ok" when it finds no fault.
  EXPECT_EQ(std::get<std::string>(check->values.front().front()), "ok");
}

}  // namespace
