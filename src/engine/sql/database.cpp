/*
 * Opens SQLite connections and makes the statements and transactions that share them. open()
 * settles what kind of file the path names, creates it if asked, and only then lets SQLite in;
 * fromBytes() starts from open() with an in-memory database and fills it. Once a connection is
 * open it reports extended result codes, so the three code tests at the top compare only the low
 * byte.
 */
#include "engine/sql/database.hpp"

#include "engine/files/folders.hpp"
#include "engine/sql/sqliteError.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace engine::sql {
namespace {

// SQLite would create the file with 0644; the save file is the player's alone.
Result<> createPrivateFile(const std::filesystem::path& file) {
  if (file.has_parent_path()) {
    if (auto folder = files::makePrivateFolder(file.parent_path()); !folder) return folder;
  }
  // Without O_EXCL, a file that another process made in the meantime is opened as it is, neither
  // emptied nor given a new mode.
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) {
    return Error{fmt::format("sql: cannot create {}: {}", file.string(), std::strerror(errno))};
  }
  ::close(descriptor);
  return {};
}

// The kind of a file that is not a regular one, for the message that refuses it.
std::string_view kindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  return "a special file";
}

}  // namespace

bool isBusy(int code) {
  // The low byte is the primary code: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff is 5, SQLITE_BUSY.
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isDamaged(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isRefusedByTheData(int code) {
  // A taken unique key arrives as 2067, whose low byte is 19, SQLITE_CONSTRAINT. SQLITE_ERROR
  // covers faulty SQL, such as a table that does not exist.
  const int primary = code & 0xff;
  return primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH || primary == SQLITE_ERROR ||
         primary == SQLITE_RANGE || primary == SQLITE_TOOBIG;
}

Database::Database(std::shared_ptr<sqlite3> connection) : connection(std::move(connection)) {}

Result<Database> Database::open(const std::filesystem::path& file, OpenMode mode,
                                std::chrono::milliseconds busyTimeout) {
  const bool inMemory = file == IN_MEMORY;
  if (!inMemory) {
    struct stat info {};
    // lstat looks at a link itself, where stat would follow it. An absent path passes, to be
    // created below or to fail in sqlite3_open_v2.
    if (::lstat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      return Error{fmt::format("sql: {} is {}, not a regular file; refused", file.string(), kindOf(info.st_mode))};
    }
  }
  if (!inMemory && mode == OpenMode::CREATE) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
      if (auto created = createPrivateFile(file); !created) return created.failure();
    }
  }
  sqlite3* raw = nullptr;
  // SQLITE_OPEN_CREATE is not among the flags, so in EXISTING mode a missing file is an error
  // rather than a new empty database.
  const int access = mode == OpenMode::READ_ONLY ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  // The link check above and this open are two steps: SQLite itself refuses a link too.
  const int flags = access | (inMemory ? SQLITE_OPEN_MEMORY : SQLITE_OPEN_NOFOLLOW);
  const int status = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  // SQLite can hand back a connection even when the open failed, so it gets its owner before the
  // status is checked. sqlite3_close_v2 puts off the real close while statements are still
  // unfinalized.
  std::shared_ptr<sqlite3> connection(raw, sqlite3_close_v2);
  if (status != SQLITE_OK) {
    if (!raw) return Error{fmt::format("sql: cannot open {}: out of memory", file.string())};
    return sqliteError(raw, fmt::format("cannot open {}", file.string()));
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, static_cast<int>(busyTimeout.count()));
  return Database(std::move(connection));
}

Result<Database> Database::fromBytes(const std::string& bytes) {
  auto opened = open(IN_MEMORY);
  if (!opened) return opened;
  const auto size = static_cast<sqlite3_int64>(bytes.size());
  // The buffer must come from SQLite's allocator, because SQLite will resize and free it.
  // sqlite3_malloc64(0) answers null, so null means out of memory only when there are bytes to
  // copy.
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  if (!copy && !bytes.empty()) return Error{"sql: out of memory for a copy of a database"};
  std::copy(bytes.begin(), bytes.end(), copy);
  // FREEONCLOSE hands the buffer over even when this call fails, so freeing it here would free it
  // twice.
  const int status = sqlite3_deserialize(opened->connection.get(), "main", copy, size, size,
                                         SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
  if (status != SQLITE_OK) return sqliteError(opened->connection.get(), "read a copy of a database");
  return opened;
}

Result<Statement> Database::prepare(std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  const int status = sqlite3_prepare_v2(connection.get(), sql.data(), static_cast<int>(sql.size()),
                                        &raw, &tail);
  // Wrapped before the checks, so that each return below finalizes the handle.
  Statement statement(connection, raw, std::string(sql));
  if (status != SQLITE_OK) return sqliteError(connection.get(), fmt::format("'{}'", sql));
  if (!raw) return Error{fmt::format("sql: '{}' holds no statement", sql)};
  // The tail points just past the first statement: "SELECT 1; " leaves a blank and passes, "SELECT
  // 1; SELECT 2" leaves " SELECT 2" and is refused.
  const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
  if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
    return Error{fmt::format("sql: '{}' holds more than one statement", sql)};
  }
  return statement;
}

Result<> Database::exec(std::string_view sql) { return execute(connection.get(), sql); }

Result<Transaction> Database::begin() {
  // The Transaction is made only after BEGIN succeeds. Inside an open transaction BEGIN fails, and
  // the outer one is not rolled back by a scope that never began.
  if (auto begun = execute(connection.get(), "BEGIN IMMEDIATE"); !begun) return begun.failure();
  return Transaction(connection);
}

Result<> Database::copyTo(Database& target) {
  sqlite3_backup* backup = sqlite3_backup_init(target.connection.get(), "main", connection.get(), "main");
  // A failed init leaves its error on the target connection, not on the source.
  if (!backup) return sqliteError(target.connection.get(), "copy");
  const int stepped = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  // The step is judged first: after a busy or locked step, finish can still answer SQLITE_OK.
  // Finish has to run in either case, as it releases the backup.
  const int code = stepped != SQLITE_DONE ? stepped : finished;
  if (code == SQLITE_OK) return {};
  const char* name = sqlite3_db_filename(connection.get(), "main");
  return Error{fmt::format("sql: {}: copy: {}", name && *name ? name : "memory", sqlite3_errstr(code)), code};
}

void Database::setBusyTimeout(std::chrono::milliseconds busyTimeout) {
  // Zero or less turns waiting off, so a locked file fails at once.
  sqlite3_busy_timeout(connection.get(), static_cast<int>(busyTimeout.count()));
}

// Other statements leave the count as it was, and rows changed by triggers are not in it.
std::int64_t Database::changes() const { return sqlite3_changes64(connection.get()); }

std::int64_t Database::lastInsertRowId() const {
  return sqlite3_last_insert_rowid(connection.get());
}

}  // namespace engine::sql
