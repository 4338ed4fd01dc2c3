// The save file under damage, locks and failing writes, with real files: a save written by the
// game's own code, then damaged copies of it, another process holding it, writes that fail.
#include "core/databaseHelper.hpp"
#include "core/keyValueStorage.hpp"

#include "engine/events/dispatcher.hpp"
#include "support/heldLock.hpp"
#include "support/logCapture.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using game::DatabaseHelper;
using game::KeyValueStorage;
using game::StorageRow;

// The game's storage and save vocabulary over one folder, as one start of the game has them.
struct GameStart {
  // The callback is set before the save is opened, so writes that have to wait during the opening
  // are reported too.
  explicit GameStart(const fs::path& folder, std::function<void()> onUnsaved = {}) {
    if (onUnsaved) storage.onUnsaved(std::move(onUnsaved));
    // A failed opening is kept as a flag, so a test can look at the log and the files afterwards.
    opened = helper.open(folder);
  }
  engine::EventDispatcher runtime;
  // Both time sources are fixed, so nothing that takes its time from this clock varies between
  // runs.
  game::PreciseClock clock{[] { return std::int64_t{1700000000}; }, [] { return 0.0; }};
  KeyValueStorage storage{runtime};
  // The helper is built from the three members above, so it has to be declared after them; it is
  // also destroyed before them.
  DatabaseHelper helper{storage, runtime, clock};
  bool opened = false;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on.
void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every row of the file as it stands, read without changing it.
std::vector<StorageRow> rowsOf(const fs::path& folder) {
  engine::EventDispatcher runtime;
  KeyValueStorage reader{runtime};
  // A file that cannot be opened gives no rows, which a caller comparing with the expected rows
  // sees as a difference.
  if (!reader.openReadOnly(folder)) return {};
  return reader.getDatas("%");
}

// Opens read-only, so looking at a damaged file does not start its recovery. A file that does not
// open, a request that fails and a reported fault all count as not whole.
bool isWhole(const fs::path& folder) {
  engine::EventDispatcher runtime;
  KeyValueStorage reader{runtime};
  if (!reader.openReadOnly(folder)) return false;
  const auto check = reader.customRequest("PRAGMA integrity_check", {});
  return check && std::get<std::string>(check->values.front().front()) == "ok";
}

std::vector<fs::path> damagedCopies(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("data.db.damaged-")) found.push_back(entry.path());
  }
  // Directory iteration has no defined order; sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

class saveFile : public ::testing::Test {
 protected:
  // A player well into world 1: levels 1-1 to 1-12 open, the first ten finished.
  void SetUp() override {
    GameStart first(folder.path());
    ASSERT_TRUE(first.opened);
    for (int level = 1; level <= 10; ++level) {
      const std::string id = "1-" + std::to_string(level);
      // Block place, score and stars follow from the level: level 3 gets x:24, 3000 points and 3
      // stars, level 4 gets x:32, 4000 points and 0 stars.
      const std::string solution = "id:1;x:" + std::to_string(8 * level) + ";y:240";
      ASSERT_TRUE(first.helper.saveBestRun(id, solution, 1000.0 * level, level % 4));
      first.helper.unlockLevel("1-" + std::to_string(level + 1));
    }
    first.helper.unlockLevel("1-12");
    first.helper.setTutorialPlayed("1");
    original = rowsOf(folder.path());
    // Ten runs of three rows each and eleven unlocked levels already make 41, so a list that came
    // back short or empty stops here instead of making later comparisons pass.
    ASSERT_GE(original.size(), 40u);
    saved = bytesOf(save());
  }

  fs::path save() const { return folder.path() / "data.db"; }

  // The page of the key index: zeroed, the table itself still reads whole.
  std::size_t indexPage() const {
    // SQLite creates this index itself for the uniqueness of the key. Page numbers start at 1, so
    // callers subtract 1 before multiplying by the page size. The answer is read from the save
    // itself, so ask before damaging it.
    engine::EventDispatcher runtime;
    KeyValueStorage reader{runtime};
    EXPECT_TRUE(reader.openReadOnly(folder.path()));
    const auto page = reader.customRequest(
        "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_storage_1'", {});
    return static_cast<std::size_t>(std::get<std::int64_t>(page->values.front().front()));
  }

  testing_support::TempFolder folder;
  std::vector<StorageRow> original;
  std::string saved;
};

struct Damage {
  std::string name;
  std::string bytes;
  bool keepsEveryRow;  // the damage leaves every row readable
};

TEST_F(saveFile, aDamagedSaveIsMovedAsideAndWhatStillReadsIsKept) {
  constexpr std::size_t PAGE = 4096;
  std::vector<Damage> damages;
  // The fixed seed repeats the same damage on each run, so a failing case can be found again by
  // its name.
  std::mt19937 random(29);
  for (int flipped = 0; flipped < 50; ++flipped) {
    std::string bytes = saved;
    std::uniform_int_distribution<std::size_t> at(0, bytes.size() - 1);
    // XOR with 0xff inverts all eight bits, so a byte that is hit once is certain to change.
    for (int i = 0; i < 4; ++i) bytes[at(random)] ^= static_cast<char>(0xff);
    damages.push_back({"flipped " + std::to_string(flipped), bytes, false});
  }
  // The sizes run from inside SQLite's 100-byte file header, through the first page of 4096 bytes,
  // up to the end of the table's page.
  for (const std::size_t size : {16, 32, 64, 100, 200, 512, 1000, 1024, 2048, 3000, 4096, 5000, 6144, 8192}) {
    // The table's page ends at 8 KiB: a file cut there still gives every row.
    damages.push_back({"cut to " + std::to_string(size), saved.substr(0, size), size == 8192});
  }
  std::string zeroedIndex = saved;
  // Page n starts at (n - 1) * 4096, so page 3 would begin at byte 8192.
  std::fill_n(zeroedIndex.begin() + static_cast<std::ptrdiff_t>((indexPage() - 1) * PAGE), PAGE, '\0');
  damages.push_back({"index page zeroed", zeroedIndex, true});
  damages.push_back({"no database", std::string(600, 'x'), false});

  const std::set<std::string> originalKeys = [&] {
    std::set<std::string> keys;
    for (const auto& row : original) keys.insert(row.key);
    return keys;
  }();
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.name);
    testing_support::TempFolder copy;
    writeBytes(copy.path() / "data.db", damage.bytes);
    // Has to be asked before the start below, which replaces a damaged file. Flipped bytes can
    // also land where the integrity check notices nothing, for example inside a stored text; such
    // a file counts as whole and must stay in place.
    const bool damaged = !isWhole(copy.path());
    testing_support::LogCapture log;
    {
      // The inner block ends the run before the files are compared, so the save is closed by then.
      GameStart run(copy.path());
      ASSERT_TRUE(run.opened);
      // Holds even when nothing could be recovered, because a fresh save has level 1-1 open from
      // its seeds.
      EXPECT_TRUE(run.helper.isLevelUnlocked("1-1"));
      EXPECT_TRUE(run.helper.saveBestRun("1-11", "id:1;x:8;y:240", 500, 1)) << "the fresh save takes writes";
    }
    const auto aside = damagedCopies(copy.path());
    if (!damaged) {
      EXPECT_TRUE(aside.empty());
      continue;
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(bytesOf(aside[0]), damage.bytes) << "the damaged file is kept as it was";
    ASSERT_EQ(log.countContaining(aside[0].string()), 1u);
    EXPECT_EQ(log.countContaining((copy.path() / "data.db").string() + " was damaged"), 1u);
    EXPECT_TRUE(isWhole(copy.path()));
    const auto rows = rowsOf(copy.path());
    // The original has no score for 1-11, so this one row shows that the write of the run above
    // reached the new file.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const StorageRow& row) { return row.key == "level-score-1-11"; }),
              1);
    if (damage.keepsEveryRow) {
      for (const auto& row : original) EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row.key;
    }
    if (damage.name.starts_with("cut")) {
      // A cut file gives only rows it had, never the wipe of a migration.
      for (const auto& row : rows) {
        // These three rows come from the saveBestRun call above; every other row must have been in
        // the original save.
        if (row.key != "level-score-1-11" && row.key != "level-nbStar-1-11" && row.key != "level-solution-1-11") {
          EXPECT_TRUE(originalKeys.contains(row.key)) << row.key;
        }
      }
    }
  }
}

// A save whose version row went with the damage keeps the rows it still gives.
TEST_F(saveFile, aRecoveredSaveWithoutItsVersionIsNotWiped) {
  {
    // Uses the storage without the helper, and deletes the version as its last step, so that the
    // file is left without one.
    engine::EventDispatcher runtime;
    KeyValueStorage writer{runtime};
    ASSERT_TRUE(writer.initDb(folder.path()));
    writer.deleteKey("db-version");
  }
  std::string bytes = bytesOf(save());
  // Zeroing the index page forces a recovery while the table rows stay readable.
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>((indexPage() - 1) * 4096), 4096, '\0');
  writeBytes(save(), bytes);
  GameStart run(folder.path());
  ASSERT_TRUE(run.opened);
  EXPECT_TRUE(run.helper.isLevelUnlocked("1-12"));
  EXPECT_EQ(run.helper.getHighScore("1-10"), "10000");
  // An absent version would normally count as 0 and ask for a migration, so the recovery has to
  // put the current version back.
  EXPECT_EQ(run.storage.getData("db-version"), "1");
}

TEST_F(saveFile, twoDamagedStartsKeepBothDamagedFiles) {
  // Different lengths and letters let the two copies be told apart by their bytes.
  const std::string first(700, 'a');
  const std::string second(800, 'b');
  writeBytes(save(), first);
  // The temporary run ends with the statement, so the save is closed before it is overwritten
  // below.
  ASSERT_TRUE(GameStart(folder.path()).opened);
  writeBytes(save(), second);
  ASSERT_TRUE(GameStart(folder.path()).opened);
  const auto aside = damagedCopies(folder.path());
  ASSERT_EQ(aside.size(), 2u);
  // Compared as a set, since it does not matter which name holds which bytes; what counts is that
  // the second start did not overwrite the first copy.
  std::set<std::string> kept{bytesOf(aside[0]), bytesOf(aside[1])};
  EXPECT_EQ(kept, (std::set<std::string>{first, second}));
}

TEST_F(saveFile, aSymbolicLinkIsRefused) {
  testing_support::TempFolder outside;
  // The link leads to a whole, valid save, so the refusal can only come from the link itself.
  fs::copy_file(save(), outside.path() / "elsewhere.db");
  fs::remove(save());
  fs::create_symlink(outside.path() / "elsewhere.db", save());
  testing_support::LogCapture log;
  GameStart run(folder.path());
  EXPECT_FALSE(run.opened);
  ASSERT_EQ(log.captured().size(), 1u);
  EXPECT_NE(log.captured()[0].find("is a symbolic link, not a regular file"), std::string::npos) << log.captured()[0];
  // The file behind the link must keep its bytes, although the start was pointed at it.
  EXPECT_EQ(bytesOf(outside.path() / "elsewhere.db"), saved);
}

struct Lock {
  const char* name;
  // The statements that take the lock. A plain BEGIN locks nothing until the first read, which is
  // why the read transaction also runs a SELECT.
  const char* take;
  bool readable;  // the game can still read the file
};
// A read or write transaction still lets others read but keeps their commits out, while the
// exclusive lock keeps readers out too.
const Lock LOCKS[] = {
    {"read transaction", "BEGIN; SELECT count(*) FROM storage", true},
    {"write lock", "BEGIN IMMEDIATE", true},
    {"exclusive lock", "BEGIN EXCLUSIVE", false},
};

// Another program holds the file: the game starts at once, keeps this run's progress, tells the
// player once and writes it all when the file is free.
TEST_F(saveFile, aLockHeldByAnotherProgramOnlyDelaysTheWrites) {
  for (const Lock& lock : LOCKS) {
    SCOPED_TRACE(lock.name);
    testing_support::HeldLock holder(save(), lock.take);
    ASSERT_TRUE(holder.holding());
    testing_support::LogCapture log;
    int told = 0;
    GameStart run(folder.path(), [&] { ++told; });
    ASSERT_TRUE(run.opened);
    // Under the exclusive lock the run cannot see the saved progress, so level 1-12 looks locked
    // for now.
    EXPECT_EQ(run.helper.isLevelUnlocked("1-12"), lock.readable) << "the run starts from what it could read";
    EXPECT_TRUE(run.helper.saveBestRun("1-11", "id:1;x:16;y:240", 4321, 2));
    run.helper.unlockLevel("1-13");
    run.helper.setMusicVolume(5);
    // Progress made in this run reads back at once, although none of it is in the file yet.
    EXPECT_EQ(run.helper.getHighScore("1-11"), "4321");
    EXPECT_TRUE(run.helper.isLevelUnlocked("1-13"));
    EXPECT_TRUE(run.storage.hasUnsaved());
    // Several writes are waiting by now, but the callback ran once, not once for each write.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(log.countContaining(save().string()), 1u) << "one line at the start";
    // A retry while the lock is still held fails and must leave the waiting writes as they are.
    EXPECT_FALSE(run.storage.retryUnsaved());

    holder.release();
    EXPECT_TRUE(run.storage.retryUnsaved());
    EXPECT_FALSE(run.storage.hasUnsaved());
    // After the exclusive lock this was false before; writing the waiting rows also brings the
    // rows of the file into the run.
    EXPECT_TRUE(run.helper.isLevelUnlocked("1-12")) << "the run goes on with what the file holds";
    EXPECT_EQ(run.helper.getHighScore("1-11"), "4321");
    const auto rows = rowsOf(folder.path());
    // The rows that were there before must survive, including in the case where the run could not
    // read them at its start.
    for (const auto& row : original) EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row.key;
    // Exactly one row for each key: a waiting write is neither lost nor applied twice.
    for (const char* key : {"level-score-1-11", "level-nbStar-1-11", "level-solution-1-11", "level-isLocked-1-13"}) {
      EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const StorageRow& row) { return row.key == key; }), 1)
          << key;
    }
    // All three locks share one save, so the rows written here are removed to give the next lock
    // the same starting point.
    for (const char* key : {"level-score-1-11", "level-nbStar-1-11", "level-solution-1-11", "level-isLocked-1-13"}) {
      run.storage.deleteKey(key);
    }
  }
}

// A run that ends while the file is still held keeps its writes beside it for the next start.
TEST_F(saveFile, writesThatWaitAtTheEndAreWrittenAtTheNextStart) {
  const auto kept = folder.path() / "data.db.unsaved";
  // Declared outside the block below, so the lock outlasts the whole first run and its shutdown.
  testing_support::HeldLock holder(save(), "BEGIN IMMEDIATE");
  ASSERT_TRUE(holder.holding());
  {
    GameStart run(folder.path());
    ASSERT_TRUE(run.opened);
    EXPECT_TRUE(run.helper.saveBestRun("1-11", "id:1;x:16;y:240", 4321, 2));
    run.helper.unlockLevel("1-13");
  }
  EXPECT_TRUE(fs::exists(kept));
  holder.release();
  {
    GameStart next(folder.path());
    ASSERT_TRUE(next.opened);
    // Opening alone writes the kept rows; no retry is asked for.
    EXPECT_FALSE(next.storage.hasUnsaved());
    EXPECT_EQ(next.helper.getHighScore("1-11"), "4321");
  }
  // The file has to go once its writes are in the save, or a later start would apply them again
  // over newer progress.
  EXPECT_FALSE(fs::exists(kept));
  const auto rows = rowsOf(folder.path());
  // Unlocking writes "false" under the isLocked key, so this row means that level 1-13 is open.
  EXPECT_NE(std::find(rows.begin(), rows.end(), StorageRow{"level-isLocked-1-13", "false", -1, "NULL"}), rows.end());
  EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                         [](const StorageRow& row) { return row.key == "level-score-1-11" && row.value == "4321"; }),
            rows.end());
}

// The kept writes come from a file anyone could have written: only the storage's own statements run.
TEST_F(saveFile, keptWritesThatAreNotTheGamesOwnAreIgnored) {
  // In turn: a statement that drops the table, a value that is an object, a text where the list of
  // writes belongs, and a text that is not JSON.
  const char* const kept[] = {
      R"({"writes": [[{"sql": "DROP TABLE storage", "values": []}]]})",
      R"({"writes": [[{"sql": "DELETE FROM storage", "values": [{"a": 1}]}]]})",
      R"({"writes": "DELETE FROM storage"})",
      "not json",
  };
  for (const char* text : kept) {
    SCOPED_TRACE(text);
    folder.write("data.db.unsaved", text);
    testing_support::LogCapture log;
    {
      GameStart run(folder.path());
      ASSERT_TRUE(run.opened);
    }
    EXPECT_EQ(log.countContaining("data.db.unsaved holds no writes of the game"), 1u);
    // The rows equal the original in content and order, so none of the statements ran.
    EXPECT_EQ(rowsOf(folder.path()), original);
  }
}

// Writes that fail on the disk (here: the file may not grow, as on a full disk) are kept and
// written once they can be.
TEST_F(saveFile, aWriteTheDiskRefusesIsKeptAndWrittenLater) {
  GameStart run(folder.path());
  ASSERT_TRUE(run.opened);
  int told = 0;
  // Set after the opening, so the count covers the refused writes below and nothing from the
  // start.
  run.storage.onUnsaved([&] { ++told; });
  // Growing a file past the limit raises this signal, which ends the process by default. Once it
  // is ignored, the write call returns an error instead.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit unlimited{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
  // Lowers just the soft limit. The hard limit stays as it was, so a process without privileges
  // can raise the soft one again.
  const rlimit full{1024, unlimited.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  testing_support::LogCapture log;
  // The result is kept and tested further down, because the limit holds for the whole process and
  // would also hit a report that GoogleTest writes to a file.
  const bool saved = run.helper.saveBestRun("1-11", "id:1;x:16;y:240", 4321, 2);
  run.helper.unlockLevel("1-12");
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
  EXPECT_TRUE(saved);
  EXPECT_EQ(run.helper.getHighScore("1-11"), "4321");
  EXPECT_TRUE(run.storage.hasUnsaved());
  EXPECT_EQ(told, 1);
  EXPECT_EQ(log.countContaining("cannot take this run's progress now"), 1u);
  // With the old limit back, the same waiting writes go through without being made again.
  EXPECT_TRUE(run.storage.retryUnsaved());
  const auto rows = rowsOf(folder.path());
  EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                         [](const StorageRow& row) { return row.key == "level-score-1-11" && row.value == "4321"; }),
            rows.end());
}

// A second run of the game on the same save says that the game is already running.
TEST_F(saveFile, aSecondRunOfTheGameSaysTheGameIsAlreadyRunning) {
  GameStart first(folder.path());
  ASSERT_TRUE(first.opened);
  testing_support::LogCapture log;
  // The first run is still alive here. The second opens and reads the same save, and the message
  // is its one visible difference.
  GameStart second(folder.path());
  EXPECT_TRUE(second.opened);
  EXPECT_EQ(log.countContaining("the game is already running with " + save().string()), 1u);
  EXPECT_TRUE(second.helper.isLevelUnlocked("1-12"));
}

// A folder the game may not write in: the run plays on, and once the folder takes writes again
// everything is written. Root writes anywhere, so the run drops to an unprivileged user first.
TEST_F(saveFile, aReadOnlyFolderOnlyDelaysTheWrites) {
  constexpr uid_t NOBODY = 65534;
  const bool root = ::geteuid() == 0;
  if (root) {
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      // The child gives up root below, so the files must belong to the user it becomes, or it
      // could not write them after the folder opens up.
      ASSERT_EQ(::chown(entry.path().c_str(), NOBODY, NOBODY), 0);
    }
    ASSERT_EQ(::chown(folder.path().c_str(), NOBODY, NOBODY), 0);
  }
  // Mode 0500 lets the owner list and enter the folder but not create files in it, so SQLite
  // cannot make its journal beside the save.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0500), 0);
  // The user is changed in a child process because giving up root cannot be undone, and the parent
  // still has to read the result and clean up.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: once the user is changed, the process may no longer change its group.
    if (root && (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)) ::_exit(10);
    int told = 0;
    GameStart run(folder.path(), [&] { ++told; });
    // Each check sets its own bit, so the exit status tells which ones failed: 12 is 4 + 8, the
    // high score and the waiting state. The child leaves through _exit, which runs no destructors,
    // so the folder it shares with the parent is not removed under it.
    int failed = 0;
    failed |= run.opened ? 0 : 1;
    failed |= run.helper.saveBestRun("1-11", "id:1;x:16;y:240", 4321, 2) ? 0 : 2;
    failed |= run.helper.getHighScore("1-11") == "4321" ? 0 : 4;
    failed |= run.storage.hasUnsaved() && told == 1 ? 0 : 8;
    // The folder has to take writes again before the retry, and && keeps that order.
    failed |= ::chmod(folder.path().c_str(), 0700) == 0 && run.storage.retryUnsaved() ? 0 : 16;
    ::_exit(failed);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod(folder.path().c_str(), 0700);
  // WEXITSTATUS has a meaning only for a process that exited by itself, so a child ended by a
  // signal has to stop the test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Read by the parent from the file, which shows that the child's writes outlived its process.
  const auto rows = rowsOf(folder.path());
  EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                         [](const StorageRow& row) { return row.key == "level-score-1-11" && row.value == "4321"; }),
            rows.end());
}

}  // namespace
