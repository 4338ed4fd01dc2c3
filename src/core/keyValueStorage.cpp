/*
 * Keeps the key/value table in a SQL database and passes its successful writes on to a save file.
 * After initDb the statements work on an in-memory copy: run executes a write there, then hands
 * the same SQL and values to SaveFile. Inside inTransaction those writes gather in `unit` and go
 * over as one group after the commit. Reads go through customRequest, which passes nothing to the
 * save file. initDb or openReadOnly has to come first, since prepare refuses statements without an
 * open database; checkDBVersion comes after and may ask for a migration by event.
 */
#include "core/keyValueStorage.hpp"

#include "core/gameConfiguration.hpp"
#include "core/simpleTable.hpp"
#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"

#include <fmt/format.h>

#include <set>
#include <string>

namespace game {
namespace {

using engine::sql::Value;

// The four letters as text, not an SQL NULL: a row written without a timestamp reads back from
// getDatas with "NULL" in that field.
constexpr std::string_view NULL_TIMESTAMP = "NULL";

// Every statement that changes the table: the only ones a write kept for the next start may hold.
constexpr std::string_view CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS storage (key TEXT PRIMARY KEY, value, "
    "synchronisationState INTEGER DEFAULT 0, timestamp TEXT DEFAULT NULL)";
constexpr std::string_view DROP_TABLE = "DROP TABLE IF EXISTS storage";
constexpr std::string_view INSERT =
    "INSERT INTO storage (key, value, synchronisationState, timestamp) VALUES (?, ?, ?, ?)";
constexpr std::string_view INSERT_OR_IGNORE =
    "INSERT OR IGNORE INTO storage (key, value, synchronisationState, timestamp) VALUES (?, ?, ?, ?)";
constexpr std::string_view UPSERT =
    "INSERT INTO storage (key, value, synchronisationState, timestamp) VALUES (?, ?, ?, ?) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value, "
    "synchronisationState = excluded.synchronisationState, timestamp = excluded.timestamp";
constexpr std::string_view UPDATE =
    "UPDATE storage SET value = ?, synchronisationState = ?, timestamp = ? WHERE key = ?";
constexpr std::string_view UPDATE_KEEPING_TIMESTAMP =
    "UPDATE storage SET value = ?, synchronisationState = ? WHERE key = ?";
constexpr std::string_view UPDATE_STATE = "UPDATE storage SET synchronisationState = ? WHERE key = ?";
constexpr std::string_view RENAME_KEY = "UPDATE storage SET key = ? WHERE key = ?";
constexpr std::string_view DELETE_KEY = "DELETE FROM storage WHERE key = ?";
constexpr std::string_view DELETE_MATCHING = "DELETE FROM storage WHERE key LIKE ?";
constexpr std::string_view DELETE_ALL = "DELETE FROM storage";
// SaveFile is handed this set when it is created, so a new write statement needs its entry here
// besides its own constant.
const std::set<std::string, std::less<>> KNOWN_WRITES{
    std::string(CREATE_TABLE), std::string(DROP_TABLE),       std::string(INSERT),
    std::string(INSERT_OR_IGNORE), std::string(UPSERT),       std::string(UPDATE),
    std::string(UPDATE_KEEPING_TIMESTAMP), std::string(UPDATE_STATE), std::string(RENAME_KEY),
    std::string(DELETE_KEY), std::string(DELETE_MATCHING),    std::string(DELETE_ALL)};

const std::string WORLD_SEED = std::string(GameConfiguration::WORLD_LOCKED_ID_PREFIX) + "1";
const std::string LEVEL_SEED = std::string(GameConfiguration::LEVEL_LOCKED_ID_PREFIX) + "1-1";

Value text(std::string_view value) { return std::string(value); }

std::string timestampText(std::optional<std::string_view> timestamp) {
  return std::string(timestamp.value_or(NULL_TIMESTAMP));
}

}  // namespace

// Numbers are kept as text whatever their type, so 8 is stored as "8" and readers parse it again.
StorageValue::StorageValue(int number) : text(std::to_string(number)) {}
StorageValue::StorageValue(std::int64_t number) : text(std::to_string(number)) {}
StorageValue::StorageValue(double number) : text(formatNumber(number)) {}

// Nothing comes back when the database is closed, the SQL does not compile or a value cannot be
// bound; each case is logged here, so callers only pass the failure on.
std::optional<engine::sql::Statement> KeyValueStorage::prepare(std::string_view sql,
                                                               const std::vector<Value>& values) const {
  if (!database) {
    engine::log::error("storage: '{}' without an open save file", sql);
    return std::nullopt;
  }
  auto statement = database->prepare(sql);
  if (!statement) {
    engine::log::error("storage: {}", statement.error());
    return std::nullopt;
  }
  // SQL parameters count from 1, so the order of `values` must match the order of the question
  // marks.
  int position = 1;
  for (const Value& value : values) {
    if (auto bound = statement->bind(position++, value); !bound) {
      engine::log::error("storage: {}", bound.error());
      return std::nullopt;
    }
  }
  return std::move(*statement);
}

// True means that the statement ran, not that a row changed: an UPDATE without a matching key
// succeeds too.
bool KeyValueStorage::run(std::string_view sql, std::vector<Value> values) {
  auto statement = prepare(sql, values);
  if (!statement) return false;
  if (auto ran = statement->run(); !ran) {
    engine::log::error("storage: {}", ran.error());
    return false;
  }
  // Only a statement that already succeeded in the database gets this far, so the file is not sent
  // a write that the copy refused.
  if (!saveFile) return true;
  StorageWrite write{std::string(sql), std::move(values)};
  if (unit) {
    unit->push_back(std::move(write));
  } else {
    saveFile->write({std::move(write)});
  }
  return true;
}

// A query that fails counts as no row.
bool KeyValueStorage::hasRow(std::string_view key) const {
  const auto rows = customRequest("SELECT 1 FROM storage WHERE key = ?", {text(key)});
  return rows && !rows->values.empty();
}

// Runs `write` as all or nothing; it reports failure by returning false. Only batch raises
// batchDepth, so elsewhere a `write` must call run directly and not another method that opens a
// transaction: SQLite does not nest them, and a second UnitScope would empty `unit`.
template <class Write>
bool KeyValueStorage::inTransaction(std::string_view what, Write write) {
  if (!database) return false;
  // Inside a batch the outer transaction and its `unit` are already there. A failure here undoes
  // nothing by itself; the batch has to return false for that.
  if (batchDepth > 0) return write();
  auto transaction = database->begin();
  if (!transaction) {
    engine::log::error("storage: {}: {}", what, transaction.error());
    return false;
  }
  // The transaction's writes go to the file together once it is committed, and not at all when
  // it rolls back, also by an exception.
  struct UnitScope {
    std::optional<WriteUnit>& unit;
    explicit UnitScope(std::optional<WriteUnit>& unit) : unit(unit) { unit.emplace(); }
    ~UnitScope() { unit.reset(); }
    UnitScope(const UnitScope&) = delete;
    UnitScope& operator=(const UnitScope&) = delete;
  } scope(unit);
  if (!write()) {
    engine::log::warn("storage: {} failed, nothing of it was written", what);
    return false;  // the transaction rolls back as it ends
  }
  if (auto committed = transaction->commit(); !committed) {
    engine::log::error("storage: {}: {}", what, committed.error());
    return false;
  }
  // This must follow the commit, or the file could receive writes that the database then rolled
  // back. It must also precede the end of `scope`, which clears `unit`.
  if (saveFile) saveFile->write(std::move(*unit));
  return true;
}

// Asks whether there is progress worth a copy. A failed query answers true, so an unreadable table
// is treated as holding something.
bool KeyValueStorage::holdsMoreThanTheSeeds() const {
  const auto rows = customRequest("SELECT 1 FROM storage WHERE key NOT IN (?, ?, ?) LIMIT 1",
                                  {text(WORLD_SEED), text(LEVEL_SEED), text(GameConfiguration::VERSION_DB_KEY)});
  return !rows || !rows->values.empty();
}

// The copy goes to a temporary name first, so a failed copy never replaces an older one.
bool KeyValueStorage::keepCopyBeforeWipe(std::string_view why) const {
  const auto backup = std::filesystem::path(file.string() + ".bak");
  const auto partial = std::filesystem::path(file.string() + ".bak.partial");
  std::error_code error;
  std::filesystem::copy_file(file, partial, std::filesystem::copy_options::overwrite_existing, error);
  // The rename is tried only after a complete copy and shares its error code, so the check below
  // covers both steps.
  if (!error) std::filesystem::rename(partial, backup, error);
  if (error) {
    std::error_code cleanup;  // its own code: the message tells why the copy failed
    std::filesystem::remove(partial, cleanup);
    engine::log::error("storage: {} has {}, but cannot be copied to {}: {}; kept as it is", file.string(), why,
                       backup.string(), error.message());
    return false;
  }
  engine::log::warn("storage: {} has {}; copied to {}, then started afresh", file.string(), why, backup.string());
  return true;
}

bool KeyValueStorage::seed() {
  return inTransaction("seeding", [this] { return createAndSeed(); });
}

// Kept apart from seed so that cleanDB can call it within its own transaction. On a table that
// already exists nothing changes: CREATE has IF NOT EXISTS, and addData ignores keys that are
// present.
bool KeyValueStorage::createAndSeed() {
  return run(CREATE_TABLE, {}) && addData(WORLD_SEED, false) && addData(LEVEL_SEED, false);
}

bool KeyValueStorage::initDb(const std::filesystem::path& documentsFolder) {
  saveFile.reset();  // a file opened before ends its writes while its copy is still there
  auto copy = engine::sql::Database::open(engine::sql::Database::IN_MEMORY);
  if (!copy) {
    engine::log::error("storage: {}", copy.error());
    return false;
  }
  file = documentsFolder / SAVE_FILE_NAME;
  database = std::move(*copy);
  saveFile = std::make_unique<SaveFile>(
      file, SaveFile::Statements{KNOWN_WRITES, std::string(CREATE_TABLE), std::string(INSERT_OR_IGNORE)});
  // A listener registered before the file was opened is passed on now, ahead of open, so that it
  // is in place while the file is read.
  if (tellUnsaved) saveFile->onUnsaved(tellUnsaved);
  // On failure both members are cleared, so later statements fail in prepare and do not go on in a
  // copy that has no file behind it.
  if (!saveFile->open(*database)) {
    saveFile.reset();
    database.reset();
    return false;
  }
  return seed();
}

bool KeyValueStorage::retryUnsaved() { return !saveFile || saveFile->retry(); }
bool KeyValueStorage::hasUnsaved() const { return saveFile && saveFile->hasUnsaved(); }

void KeyValueStorage::onUnsaved(std::function<void()> tell) {
  tellUnsaved = tell;
  if (saveFile) saveFile->onUnsaved(std::move(tell));
}

// Works on the file itself, not on a copy, and neither creates a SaveFile nor seeds the table.
bool KeyValueStorage::openReadOnly(const std::filesystem::path& documentsFolder) {
  auto opened = engine::sql::Database::open(documentsFolder / SAVE_FILE_NAME, engine::sql::OpenMode::READ_ONLY);
  if (!opened) {
    engine::log::error("storage: {}", opened.error());
    return false;
  }
  database = std::move(*opened);
  file = documentsFolder / SAVE_FILE_NAME;
  return true;
}

void KeyValueStorage::checkDBVersion() {
  if (saveFile && saveFile->copy() == SaveFile::Copy::NONE) return;  // the file's version is not known
  // getData answers nothing both for a missing row and for a failed read. This query separates the
  // two, so a read error is not taken for a save without a version, which would start a migration.
  const auto found = customRequest("SELECT 1 FROM storage WHERE key = ?", {text(GameConfiguration::VERSION_DB_KEY)});
  if (!found) {
    engine::log::error("storage: the version of {} cannot be read; kept as it is", file.string());
    return;
  }
  const auto stored = getData(GameConfiguration::VERSION_DB_KEY);
  if (!stored && saveFile && saveFile->copy() == SaveFile::Copy::RECOVERED && holdsMoreThanTheSeeds()) {
    // The version row was lost with the damage, not a save of a build without versions.
    addOrUpdateData(GameConfiguration::VERSION_DB_KEY, CURRENT_DB_VERSION);
    return;
  }
  // 0 stands for no version row and -1 for text that is no number; both differ from the current
  // version and go on to the migration, which receives them as sourceVersion.
  int version = 0;
  if (stored) {
    const auto number = parseFiniteNumber(*stored);
    version = number ? static_cast<int>(*number) : -1;  // unreadable text migrates too
    if (number && *number > CURRENT_DB_VERSION) {
      engine::log::warn("storage: save file version {} is newer than {}; kept as it is", *stored,
                        CURRENT_DB_VERSION);
      return;
    }
  }
  if (version == CURRENT_DB_VERSION) return;
  const std::string why = !stored ? "no version" : version < 0 ? "an unreadable version" : fmt::format("version {}", version);
  // A table with only the two seeds and the version has nothing to lose and needs no copy.
  // Otherwise a failed copy stops here, before the event, and the save stays as it was.
  if (holdsMoreThanTheSeeds() && !keepCopyBeforeWipe(why)) return;
  engine::Event event("migrateDB");
  event.set("sourceVersion", version).set("destinationVersion", CURRENT_DB_VERSION);
  runtime.dispatch(event);
}

// Dropping and seeding share one transaction, so a failed seed brings the old table back. The
// version row goes with the table and is not among the seeds.
bool KeyValueStorage::cleanDB() {
  return inTransaction("wiping", [this] { return run(DROP_TABLE, {}) && createAndSeed(); });
}

// Insert-only: a key that already exists keeps its value, state and timestamp, and the answer is
// still true.
bool KeyValueStorage::addData(std::string_view key, const StorageValue& value, int state,
                              std::optional<std::string_view> timestamp) {
  return run(INSERT_OR_IGNORE, {text(key), value.asText(), std::int64_t{state}, timestampText(timestamp)});
}

bool KeyValueStorage::updateData(std::string_view key, const StorageValue& value, int state,
                                 std::optional<std::string_view> timestamp) {
  return run(UPDATE, {value.asText(), std::int64_t{state}, timestampText(timestamp), text(key)});
}

// Replaces the whole row, so an existing key also loses its sync state and timestamp.
bool KeyValueStorage::addOrUpdateData(std::string_view key, const StorageValue& value) {
  return run(UPSERT, {text(key), value.asText(), std::int64_t{SYNC_STATE_NEVER_SYNC},
                      std::string(NULL_TIMESTAMP)});
}

std::optional<std::string> KeyValueStorage::getData(std::string_view key) const {
  const auto rows = customRequest("SELECT value FROM storage WHERE key = ?", {text(key)});
  if (!rows || rows->values.empty()) return std::nullopt;
  // The value column has no declared type and so can hold text, integers or reals; each is turned
  // into text, and an SQL NULL falls through to nothing.
  const Value& value = rows->values.front().front();
  if (const auto* stored = std::get_if<std::string>(&value)) {
    // The text "nil" counts as no value here, while getDatas returns it as it stands.
    if (*stored == "nil") return std::nullopt;
    return *stored;
  }
  if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  if (const auto* real = std::get_if<double>(&value)) return formatNumber(*real);
  return std::nullopt;
}

std::string KeyValueStorage::getData(std::string_view key, std::string_view fallback) const {
  return getData(key).value_or(std::string(fallback));
}

// `pattern` follows SQL LIKE: "level-%-2-%" finds "level-nbStar-2-7" but not "level-nbStar-3-2".
// Rows come in rowid order, which updating or renaming a row does not change. A failed query gives
// an empty list, the same as no match.
std::vector<StorageRow> KeyValueStorage::getDatas(std::string_view pattern) const {
  std::vector<StorageRow> rows;
  const auto found = customRequest(
      "SELECT key, CAST(value AS TEXT), synchronisationState, timestamp FROM storage "
      "WHERE key LIKE ? ORDER BY rowid",
      {text(pattern)});
  if (!found) return rows;
  for (const auto& row : found->values) {
    StorageRow entry;
    if (const auto* key = std::get_if<std::string>(&row[0])) entry.key = *key;
    if (const auto* value = std::get_if<std::string>(&row[1])) entry.value = *value;
    if (const auto* state = std::get_if<std::int64_t>(&row[2])) entry.synchronisationState = int(*state);
    if (const auto* stamp = std::get_if<std::string>(&row[3])) entry.timestamp = *stamp;
    rows.push_back(std::move(entry));
  }
  return rows;
}

bool KeyValueStorage::deleteMatching(std::string_view pattern) {
  return run(DELETE_MATCHING, {text(pattern)});
}

bool KeyValueStorage::deleteKey(std::string_view key) {
  return run(DELETE_KEY, {text(key)});
}

// A missing old key counts as done. Equal keys must return early, because the delete below would
// otherwise remove the very row to be renamed.
bool KeyValueStorage::updateKey(std::string_view oldKey, std::string_view newKey) {
  if (oldKey == newKey || !hasRow(oldKey)) return true;
  return inTransaction("renaming a key", [&] {
    // The key is the primary key, so a row already under the new name has to go first or the
    // rename would fail.
    return run(DELETE_KEY, {text(newKey)}) && run(RENAME_KEY, {text(newKey), text(oldKey)});
  });
}

// Uses the plain INSERT: one key that already exists, or appears twice in `rows`, fails and takes
// the whole batch back.
bool KeyValueStorage::bulkInsert(const std::vector<BatchRow>& rows) {
  return inTransaction("batch insert", [&] {
    for (const auto& row : rows) {
      if (!run(INSERT,
               {text(row.key), row.value.asText(), std::int64_t{row.state.value_or(SYNC_STATE_TO_SYNC)},
                row.timestamp.value_or(std::string(NULL_TIMESTAMP))})) {
        return false;
      }
    }
    return true;
  });
}

// A row without a timestamp keeps the stored one, and a row without a state becomes
// SYNC_STATE_NEVER_SYNC, unlike in the other two bulk writes. Keys that are not in the table are
// passed over without failing.
bool KeyValueStorage::bulkUpdate(const std::vector<BatchRow>& rows) {
  return inTransaction("batch update", [&] {
    for (const auto& row : rows) {
      const std::int64_t state = row.state.value_or(SYNC_STATE_NEVER_SYNC);
      const bool ran =
          row.timestamp
              ? run(UPDATE, {row.value.asText(), state, *row.timestamp, text(row.key)})
              : run(UPDATE_KEEPING_TIMESTAMP, {row.value.asText(), state, text(row.key)});
      if (!ran) return false;
    }
    return true;
  });
}

// Existing keys are overwritten, and of two rows with the same key the later wins. A missing
// timestamp replaces the stored one with "NULL".
bool KeyValueStorage::bulkPut(const std::vector<BatchRow>& rows) {
  return inTransaction("batch write", [&] {
    for (const auto& row : rows) {
      if (!run(UPSERT, {text(row.key), row.value.asText(), std::int64_t{row.state.value_or(SYNC_STATE_TO_SYNC)},
                        row.timestamp.value_or(std::string(NULL_TIMESTAMP))})) {
        return false;
      }
    }
    return true;
  });
}

// Lets several calls of this class share one transaction, since each inTransaction below it then
// joins in. `writes` must return false when any of them fails, or the rest is committed.
bool KeyValueStorage::batch(std::string_view what, const std::function<bool()>& writes) {
  return inTransaction(what, [&] {
    // Restored even when `writes` throws, or every later write would think it is still inside
    // this batch and never commit; the transaction itself rolls back as it unwinds.
    struct DepthGuard {
      int& depth;
      explicit DepthGuard(int& depth) : depth(++depth) {}
      ~DepthGuard() { --depth; }
      DepthGuard(const DepthGuard&) = delete;
      DepthGuard& operator=(const DepthGuard&) = delete;
    } guard(batchDepth);
    return writes();
  });
}

// Only the state changes; value and timestamp stay, and keys without a row are skipped.
bool KeyValueStorage::setSyncState(int state, const std::vector<std::string>& keys) {
  return inTransaction("sync state change", [&] {
    for (const auto& key : keys) {
      if (!run(UPDATE_STATE, {std::int64_t{state}, text(key)})) {
        return false;
      }
    }
    return true;
  });
}

// Nothing means that the query failed, while no match gives empty rows. Use it for reading only: a
// write sent through here would not be passed to the save file.
std::optional<engine::sql::Rows> KeyValueStorage::customRequest(
    std::string_view query, const std::vector<Value>& values) const {
  auto statement = prepare(query, values);
  if (!statement) return std::nullopt;
  auto rows = statement->rows();
  if (!rows) {
    engine::log::error("storage: {}", rows.error());
    return std::nullopt;
  }
  return std::move(*rows);
}

// Empties the table but keeps it, and unlike cleanDB puts no seeds back.
bool KeyValueStorage::clearAllData() { return run(DELETE_ALL, {}); }

}  // namespace game
