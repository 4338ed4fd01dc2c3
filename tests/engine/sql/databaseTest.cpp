/*
 * Exercises the database wrapper on in-memory databases and on real files: binding and reading
 * values, errors, transactions, file modes, locks and lifetimes. The usual path is open, prepare,
 * bind, then step for rows or run for a write, with reset before a statement is used again. Calls
 * that can fail return a result that tests false and carries error(), so the tests check it before
 * they use the value. Helpers at the top supply a fresh table, one inserted row and a row count.
 */
#include "engine/sql/database.hpp"

#include "support/tempFolder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>

namespace {

using engine::sql::Database;
using engine::sql::OpenMode;
using engine::sql::Step;
using engine::sql::Value;

Database memoryWithTable() {
  auto database = Database::open(Database::IN_MEMORY);
  EXPECT_TRUE(database) << database.error();
  // The value column has no type, so what is bound keeps its own; state has a default and ratio
  // has none, which the tests use to tell a default from NULL.
  const auto created = database->exec(
      "CREATE TABLE storage (key TEXT PRIMARY KEY, value, state INTEGER DEFAULT 0, ratio REAL)");
  EXPECT_TRUE(created) << created.error();
  // The local is the result wrapper and not the Database inside it, so the move has to be spelled
  // out.
  return std::move(*database);
}

// A failed ASSERT_ leaves only this helper; the calling test carries on.
void insert(Database& database, std::string_view key, std::string_view value) {
  auto statement = database.prepare("INSERT INTO storage (key, value) VALUES (:key, :value)");
  ASSERT_TRUE(statement) << statement.error();
  ASSERT_TRUE(statement->bindText(":key", key));
  ASSERT_TRUE(statement->bindText(":value", value));
  const auto ran = statement->run();
  ASSERT_TRUE(ran) << ran.error();
}

std::int64_t rowCount(Database& database) {
  auto statement = database.prepare("SELECT COUNT(*) FROM storage");
  EXPECT_TRUE(statement) << statement.error();
  // COUNT(*) yields one row even for an empty table, so anything but ROW is an error.
  EXPECT_EQ(*statement->step(), Step::ROW);
  return statement->columnInt(0);
}

mode_t modeOf(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  // Keeps the permission bits and drops the file type, so the result compares directly with values
  // such as 0600.
  return status.st_mode & 0777;
}

TEST(sqlDatabase, textWithQuotesRoundTripsThroughANamedParameter) {
  auto database = memoryWithTable();
  // Pasted into the SQL, this text would close the literal and drop the table. Bound as a
  // parameter it is plain data, and the row count at the end shows that the table is still there.
  const std::string hostile = "it's \"quoted\"'); DROP TABLE storage; --";
  insert(database, "level-score-1-1", hostile);

  auto select = database.prepare(
      "SELECT value, state, ratio, key FROM storage WHERE key = :key");
  ASSERT_TRUE(select) << select.error();
  ASSERT_TRUE(select->bindText(":key", "level-score-1-1"));
  ASSERT_EQ(*select->step(), Step::ROW);
  EXPECT_EQ(select->columnText(0), hostile);
  // insert() names only key and value, so state takes its default and ratio stays NULL.
  EXPECT_EQ(select->columnInt(1), 0);  // the column default
  EXPECT_TRUE(select->isNull(2));
  EXPECT_EQ(select->columnName(3), "key");
  EXPECT_TRUE(select->isNull(9));  // out of range reads as NULL
  EXPECT_EQ(*select->step(), Step::DONE);
  EXPECT_EQ(rowCount(database), 1);
}

TEST(sqlDatabase, rowsCollectTypedValuesAndAStatementRunsAgainAfterReset) {
  auto database = memoryWithTable();
  auto insertRow = database.prepare("INSERT INTO storage VALUES (?, ?, ?, ?)");
  ASSERT_TRUE(insertRow) << insertRow.error();
  // The integer 5 goes into the untyped value column and comes back as an integer; a TEXT column
  // would turn it into "5". The nulls cover both an untyped and a typed column.
  const std::vector<std::vector<Value>> written = {
      {std::string("a"), std::int64_t{5}, std::int64_t{-1}, 0.5},
      {std::string("b"), nullptr, std::int64_t{1}, nullptr},
  };
  for (const auto& row : written) {
    // Parameter positions start at 1 while the row's elements start at 0.
    for (int position = 1; position <= 4; ++position) {
      ASSERT_TRUE(insertRow->bind(position, row[static_cast<std::size_t>(position - 1)]));
    }
    ASSERT_TRUE(insertRow->run());
    // A statement that has run must be reset before it takes new values for the next row.
    insertRow->reset();
  }
  // Rowid order is the order of insertion here, which the comparison with written relies on.
  auto select = database.prepare("SELECT * FROM storage ORDER BY rowid");
  const auto rows = select->rows();
  ASSERT_TRUE(rows) << rows.error();
  EXPECT_EQ(rows->columns, (std::vector<std::string>{"key", "value", "state", "ratio"}));
  EXPECT_EQ(rows->values, written);
}

TEST(sqlDatabase, failuresComeBackAsErrors) {
  auto database = memoryWithTable();
  insert(database, "taken", "x");

  EXPECT_FALSE(database.prepare("SELEC nothing"));
  EXPECT_FALSE(database.prepare("SELECT * FROM missing"));
  // prepare() takes a single statement and refuses text with a second one behind it. The row count
  // at the end confirms that the DELETE did not run either.
  EXPECT_FALSE(database.prepare("DELETE FROM storage; DROP TABLE storage"));
  EXPECT_FALSE(database.exec("INSERT INTO missing VALUES (1)"));

  auto statement = database.prepare("INSERT INTO storage (key, value) VALUES (:key, 'y')");
  ASSERT_TRUE(statement);
  const auto unknownName = statement->bindText(":nokey", "taken");
  EXPECT_FALSE(unknownName);
  EXPECT_NE(unknownName.error().find(":nokey"), std::string::npos) << unknownName.error();
  // The statement has one parameter, so position 2 does not exist.
  EXPECT_FALSE(statement->bind(2, Value(nullptr)));

  ASSERT_TRUE(statement->bindText(":key", "taken"));
  // Binding a key that is already taken succeeds; the clash with the primary key shows only when
  // the statement runs.
  const auto duplicate = statement->run();
  ASSERT_FALSE(duplicate);
  EXPECT_NE(duplicate.error().find("UNIQUE"), std::string::npos) << duplicate.error();
  EXPECT_EQ(rowCount(database), 1);
}

TEST(sqlDatabase, aTransactionLeavesNothingUnlessCommitted) {
  auto database = memoryWithTable();
  {
    // Nothing commits this transaction, so leaving the block undoes both inserts.
    auto transaction = database.begin();
    ASSERT_TRUE(transaction) << transaction.error();
    insert(database, "a", "1");
    insert(database, "b", "2");
  }
  EXPECT_EQ(rowCount(database), 0);
  {
    auto transaction = database.begin();
    ASSERT_TRUE(transaction) << transaction.error();
    insert(database, "a", "1");
    // An explicit rollback ends the transaction at once, so the commit after it has nothing to act
    // on and must report an error.
    ASSERT_TRUE(transaction->rollback());
    EXPECT_FALSE(transaction->commit());  // already ended
  }
  EXPECT_EQ(rowCount(database), 0);
  {
    auto transaction = database.begin();
    ASSERT_TRUE(transaction);
    insert(database, "kept", "1");
    ASSERT_TRUE(transaction->commit());
  }
  EXPECT_EQ(rowCount(database), 1);
  // SQLite does not nest BEGIN, so this succeeds only if the earlier transactions have all ended.
  EXPECT_TRUE(database.begin());  // nothing left open
}

TEST(sqlDatabase, createsAPrivateFileInAPrivateFolderAndReopensIt) {
  testing_support::TempFolder temp;
  // Neither folder exists yet, so creating the file means creating both levels.
  const auto folder = temp.path() / "share" / "quorzel";
  const auto file = folder / "data.db";

  // EXISTING must fail on a missing file and must not leave an empty one behind.
  EXPECT_FALSE(Database::open(file, OpenMode::EXISTING));
  EXPECT_FALSE(std::filesystem::exists(file));
  {
    auto database = Database::open(file, OpenMode::CREATE);
    ASSERT_TRUE(database) << database.error();
    ASSERT_TRUE(database->exec("CREATE TABLE t (v TEXT)"));
    ASSERT_TRUE(database->exec("INSERT INTO t VALUES ('kept')"));
  }
  // Owner access only, on the file and on both new folders, not just the innermost.
  EXPECT_EQ(modeOf(file), 0600u);
  EXPECT_EQ(modeOf(folder), 0700u);
  EXPECT_EQ(modeOf(temp.path() / "share"), 0700u);

  // The first connection closed with its block, so the row read below comes from the file.
  auto reopened = Database::open(file, OpenMode::EXISTING);
  ASSERT_TRUE(reopened) << reopened.error();
  auto select = reopened->prepare("SELECT v FROM t");
  ASSERT_EQ(*select->step(), Step::ROW);
  EXPECT_EQ(select->columnText(0), "kept");
}

// Another connection holding the file's lock: a write waits for the busy timeout, then fails
// with an error that names the file.
TEST(sqlDatabase, aWriteThatFindsTheFileLockedFailsNamingTheFile) {
  testing_support::TempFolder temp;
  const auto file = temp.path() / "data.db";
  auto holder = Database::open(file);
  ASSERT_TRUE(holder) << holder.error();
  ASSERT_TRUE(holder->exec("CREATE TABLE t (v TEXT)"));
  // The lock lasts until the holder ends its transaction or closes, so holder has to stay alive to
  // the end of the test.
  ASSERT_TRUE(holder->exec("BEGIN EXCLUSIVE"));
  // Opening works despite the lock, and the short timeout keeps the wait at about 20 ms.
  auto waiting = Database::open(file, OpenMode::CREATE, std::chrono::milliseconds(20));
  ASSERT_TRUE(waiting) << waiting.error();
  const auto written = waiting->exec("INSERT INTO t VALUES ('lost')");
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find(file.string()), std::string::npos) << written.error();
  EXPECT_NE(written.error().find("locked"), std::string::npos) << written.error();
  // Preparing fails as well, because SQLite has to read the table definitions from the locked
  // file.
  const auto prepared = waiting->prepare("SELECT v FROM t");
  ASSERT_FALSE(prepared);
  EXPECT_NE(prepared.error().find(file.string()), std::string::npos) << prepared.error();
}

// A read-only connection never creates the file and never changes it.
TEST(sqlDatabase, aReadOnlyConnectionChangesNothing) {
  testing_support::TempFolder temp;
  const auto file = temp.path() / "data.db";
  EXPECT_FALSE(Database::open(file, OpenMode::READ_ONLY));
  EXPECT_FALSE(std::filesystem::exists(file));
  {
    auto writer = Database::open(file);
    ASSERT_TRUE(writer);
    // exec() runs several statements in one call, which prepare() refuses.
    ASSERT_TRUE(writer->exec("CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('kept')"));
  }
  auto reader = Database::open(file, OpenMode::READ_ONLY);
  ASSERT_TRUE(reader) << reader.error();
  // Both a change of rows and a change of the table itself are refused; the SELECT below finds the
  // row still there.
  EXPECT_FALSE(reader->exec("DELETE FROM t"));
  EXPECT_FALSE(reader->exec("DROP TABLE t"));
  auto select = reader->prepare("SELECT v FROM t");
  ASSERT_TRUE(select);
  ASSERT_EQ(*select->step(), Step::ROW);
  EXPECT_EQ(select->columnText(0), "kept");
}

TEST(sqlDatabase, aStatementKeepsItsConnectionOpen) {
  // An optional lets the statement be declared outside the block and filled inside it, so that it
  // outlives database.
  std::optional<engine::sql::Statement> statement;
  {
    auto database = Database::open(Database::IN_MEMORY);
    ASSERT_TRUE(database);
    auto prepared = database->prepare("SELECT 41 + 1");
    ASSERT_TRUE(prepared);
    statement.emplace(std::move(*prepared));
  }
  // The Database object is gone by now, so the step works only because the statement itself holds
  // on to the connection.
  ASSERT_EQ(*statement->step(), Step::ROW);
  EXPECT_EQ(statement->columnInt(0), 42);
}

}  // namespace
