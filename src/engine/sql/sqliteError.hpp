// Turns the connection's last SQLite error into a one-line Error, for this module's .cpp files.
#pragma once

#include "engine/core/result.hpp"

#include <string_view>

struct sqlite3;

namespace engine::sql {

Error sqliteError(sqlite3* connection, std::string_view doing);
// Runs SQL that needs no parameters and answers no rows.
Result<> execute(sqlite3* connection, std::string_view sql);

}  // namespace engine::sql
