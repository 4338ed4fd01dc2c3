/*
 * Builds errors from what the connection remembers of its latest failure, so call sqliteError()
 * before anything else uses that connection.
 */
#include "engine/sql/sqliteError.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <string>

namespace engine::sql {

namespace {

// "sql: /home/p/.local/share/quorzel/data.db: " — nothing for an in-memory database.
std::string prefix(sqlite3* connection) {
  const char* file = sqlite3_db_filename(connection, "main");
  if (!file || !*file) return "sql: ";
  return fmt::format("sql: {}: ", file);
}

}  // namespace

Error sqliteError(sqlite3* connection, std::string_view doing) {
  return Error{fmt::format("{}{}: {}", prefix(connection), doing, sqlite3_errmsg(connection)),
               sqlite3_extended_errcode(connection)};
}

Result<> execute(sqlite3* connection, std::string_view sql) {
  // sqlite3_exec needs a terminating zero, which a string_view does not promise.
  const std::string text(sql);
  char* message = nullptr;
  if (sqlite3_exec(connection, text.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return {};
  // The message is copied into the Error before it is freed; SQLite may leave it null, and then
  // the connection's own text serves.
  Error error{fmt::format("{}'{}': {}", prefix(connection), text, message ? message : sqlite3_errmsg(connection)),
              sqlite3_extended_errcode(connection)};
  sqlite3_free(message);
  return error;
}

}  // namespace engine::sql
