#include "engine/sql/sqliteError.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <string>

namespace engine::sql {

Error sqliteError(sqlite3* connection, std::string_view doing) {
  return Error{fmt::format("sql: {}: {}", doing, sqlite3_errmsg(connection))};
}

Result<> execute(sqlite3* connection, std::string_view sql) {
  const std::string text(sql);
  char* message = nullptr;
  if (sqlite3_exec(connection, text.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return {};
  Error error{fmt::format("sql: '{}': {}", text, message ? message : sqlite3_errmsg(connection))};
  sqlite3_free(message);
  return error;
}

}  // namespace engine::sql
