// The save file: one SQLite table `storage` of key/value rows in "data.db" of the documents
// folder, the only code that speaks SQL. Every key, value and pattern goes in as a bound
// parameter. Batch writes run in one transaction: all of their rows are written, or none. The run
// reads and writes a copy of the table in memory, and every write also goes to the file, at
// once or, while another program holds it or it cannot be written, later (see SaveFile).
#pragma once

#include "core/saveFile.hpp"
#include "engine/events/dispatcher.hpp"
#include "engine/sql/database.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

inline constexpr int SYNC_STATE_NEVER_SYNC = -1;
inline constexpr int SYNC_STATE_TO_SYNC = 0;
inline constexpr int SYNC_STATE_SYNC = 1;
inline constexpr int CURRENT_DB_VERSION = 1;
inline constexpr std::string_view SAVE_FILE_NAME = "data.db";

// A value as the table stores it: "true"/"false", decimal text for numbers, text unchanged,
// and "nil" for a missing value (which reads back as absent).
class StorageValue {
 public:
  StorageValue() : text("nil") {}
  StorageValue(std::nullopt_t) : text("nil") {}  // NOLINT: implicit by design
  StorageValue(bool flag) : text(flag ? "true" : "false") {}  // NOLINT
  StorageValue(int number);                                   // NOLINT
  StorageValue(std::int64_t number);                          // NOLINT
  StorageValue(double number);                                // NOLINT
  StorageValue(std::string_view value) : text(value) {}      // NOLINT
  StorageValue(const char* value) : text(value) {}            // NOLINT
  StorageValue(const std::string& value) : text(value) {}    // NOLINT

  const std::string& asText() const { return text; }

 private:
  std::string text;
};

struct StorageRow {
  std::string key;
  std::string value;
  int synchronisationState = SYNC_STATE_NEVER_SYNC;
  std::string timestamp;  // "NULL" when none was given
  friend bool operator==(const StorageRow&, const StorageRow&) = default;
};

// One position of a batch write; a missing state or timestamp takes the operation's default.
struct BatchRow {
  std::string key;
  StorageValue value;
  std::optional<int> state;
  std::optional<std::string> timestamp;
};

class KeyValueStorage {
 public:
  explicit KeyValueStorage(engine::EventDispatcher& runtime) : runtime(runtime) {}

  // Opens (creating it 0600) "data.db" in the folder, creates the table and inserts the seeds. A
  // damaged file is moved aside and what it still holds goes into a fresh one; a file another
  // program holds is written once it is free. False only for a file that cannot be used at all.
  bool initDb(const std::filesystem::path& documentsFolder);
  // Opens the folder's existing "data.db" so that nothing can change it: no file is made, no
  // table or seed is added, and every write fails.
  bool openReadOnly(const std::filesystem::path& documentsFolder);
  bool isOpen() const { return database.has_value(); }
  // Dispatches "migrateDB" {sourceVersion, destinationVersion} when the stored version is
  // absent, unreadable or lower than the program's; a higher one is kept and logged. A file that
  // holds more than the seeds is first copied to "data.db.bak" beside it, with one log line; when
  // the copy fails it is kept as it is. Rows saved from a damaged file are never wiped, nor is a
  // file that could not be read.
  void checkDBVersion();
  // Drops the table and seeds it again, in one transaction.
  bool cleanDB();

  // Insert-only: an existing row keeps its value, state and timestamp.
  bool addData(std::string_view key, const StorageValue& value, int state = SYNC_STATE_NEVER_SYNC,
               std::optional<std::string_view> timestamp = std::nullopt);
  // Without a row nothing is created.
  bool updateData(std::string_view key, const StorageValue& value,
                  int state = SYNC_STATE_NEVER_SYNC,
                  std::optional<std::string_view> timestamp = std::nullopt);
  // Afterwards the row exists with the value, state -1 and timestamp "NULL".
  bool addOrUpdateData(std::string_view key, const StorageValue& value);

  // Exact key; a stored "nil" reads as absent.
  std::optional<std::string> getData(std::string_view key) const;
  std::string getData(std::string_view key, std::string_view fallback) const;
  // SQL LIKE patterns ("%" any run, "_" one character, ASCII case ignored), oldest row first.
  std::vector<StorageRow> getDatas(std::string_view pattern) const;
  bool deleteMatching(std::string_view pattern);
  // Exact key: "_" and "%" in it are plain characters.
  bool deleteKey(std::string_view key);
  // The row takes the new key, replacing a row already there; nothing without an old row.
  bool updateKey(std::string_view oldKey, std::string_view newKey);

  // All rows or none; fails on a key that exists already. Default state 0 (to sync).
  bool bulkInsert(const std::vector<BatchRow>& rows);
  // All rows or none; keys without a row are passed over. Default state -1; the timestamp
  // changes only where one is given.
  bool bulkUpdate(const std::vector<BatchRow>& rows);
  // All rows or none; each row is inserted, or replaces the value, state and timestamp of the
  // row of its key. Default state 0 (to sync).
  bool bulkPut(const std::vector<BatchRow>& rows);
  bool setSyncState(int state, const std::vector<std::string>& keys);
  // Runs `writes` in one transaction: every write made through this storage inside it, batch
  // writes included, is kept, or none (`writes` answering false, or a failed batch, rolls back).
  bool batch(std::string_view what, const std::function<bool()>& writes);

  // A read query the caller composes; values that vary go in as bound `?` values.
  std::optional<engine::sql::Rows> customRequest(std::string_view query,
                                                 const std::vector<engine::sql::Value>& values) const;
  bool clearAllData();

  // Writes to the file what could not be written before; true when nothing waits any more.
  bool retryUnsaved();
  bool hasUnsaved() const;
  // Called once in the run, when progress first cannot be written to the file.
  void onUnsaved(std::function<void()> tell);

 private:
  bool createAndSeed();
  bool seed();
  std::optional<engine::sql::Statement> prepare(std::string_view sql,
                                                const std::vector<engine::sql::Value>& values) const;
  bool run(std::string_view sql, std::vector<engine::sql::Value> values);
  bool hasRow(std::string_view key) const;
  bool holdsMoreThanTheSeeds() const;
  bool keepCopyBeforeWipe(std::string_view why) const;
  template <class Write>
  bool inTransaction(std::string_view what, Write write);

  engine::EventDispatcher& runtime;
  mutable std::optional<engine::sql::Database> database;  // the run's copy, or the file read-only
  std::unique_ptr<SaveFile> saveFile;                      // behind the copy
  std::function<void()> tellUnsaved;
  std::optional<WriteUnit> unit;  // the writes of the transaction under way
  std::filesystem::path file;
  int batchDepth = 0;  // inside batch(): batch writes join its transaction
};

}  // namespace game
