// One SQLite connection, closed when the last Database, Statement or Transaction using it goes.
// A file database is created on request as a 0600 file in a 0700 folder; ":memory:" opens a
// private in-memory database. Failures are returned, never thrown.
#pragma once

#include "engine/core/result.hpp"
#include "engine/sql/statement.hpp"
#include "engine/sql/transaction.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

struct sqlite3;

namespace engine::sql {

enum class OpenMode { EXISTING, CREATE };

class Database {
 public:
  static constexpr std::string_view IN_MEMORY = ":memory:";

  static Result<Database> open(const std::filesystem::path& file, OpenMode mode = OpenMode::CREATE);

  // Exactly one statement; trailing statements are refused rather than silently dropped.
  Result<Statement> prepare(std::string_view sql);
  // Statements without parameters (schema changes); several may be separated by ';'.
  Result<> exec(std::string_view sql);
  Result<Transaction> begin();

  // Rows changed by the latest INSERT, UPDATE or DELETE.
  std::int64_t changes() const;
  std::int64_t lastInsertRowId() const;

 private:
  explicit Database(std::shared_ptr<sqlite3> connection);

  std::shared_ptr<sqlite3> connection;
};

}  // namespace engine::sql
