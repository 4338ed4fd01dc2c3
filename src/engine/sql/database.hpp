// One SQLite connection, closed when the last Database, Statement or Transaction using it goes.
// A file database is created on request as a 0600 file in a 0700 folder; ":memory:" opens a
// private in-memory database. Failures are returned, never thrown; their messages name the file.
// A connection that finds the file locked by another waits up to its busy timeout. Only a regular
// file is opened: a symbolic link or any other kind of file is refused.
#pragma once

#include "engine/core/result.hpp"
#include "engine/sql/statement.hpp"
#include "engine/sql/transaction.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine::sql {

// READ_ONLY opens an existing file that the connection can never change.
enum class OpenMode { EXISTING, CREATE, READ_ONLY };

inline constexpr std::chrono::milliseconds DEFAULT_BUSY_TIMEOUT{5000};

// What the code of a failure says: another connection holds the lock the work needs, or the file
// is no database or a damaged one.
bool isBusy(int code);
bool isDamaged(int code);
// The statement or the data it meets is at fault (a key taken, a mismatch): a second try fails
// the same way, unlike one made when the file is free, writable or has room again.
bool isRefusedByTheData(int code);

class Database {
 public:
  static constexpr std::string_view IN_MEMORY = ":memory:";

  static Result<Database> open(const std::filesystem::path& file, OpenMode mode = OpenMode::CREATE,
                               std::chrono::milliseconds busyTimeout = DEFAULT_BUSY_TIMEOUT);
  // A private in-memory database over a copy of a file's bytes: nothing reaches the file.
  static Result<Database> fromBytes(const std::string& bytes);

  // Exactly one statement; trailing statements are refused rather than silently dropped.
  Result<Statement> prepare(std::string_view sql);
  // Statements without parameters (schema changes); several may be separated by ';'.
  Result<> exec(std::string_view sql);
  // Takes the write lock at once, so a transaction never fails half-way for want of it.
  Result<Transaction> begin();

  // Replaces everything `target` holds by a copy of this database.
  Result<> copyTo(Database& target);
  void setBusyTimeout(std::chrono::milliseconds busyTimeout);

  // Rows changed by the latest INSERT, UPDATE or DELETE.
  std::int64_t changes() const;
  std::int64_t lastInsertRowId() const;

 private:
  explicit Database(std::shared_ptr<sqlite3> connection);

  std::shared_ptr<sqlite3> connection;
};

}  // namespace engine::sql
