/*
 * Carries values into a prepared statement and rows out of it. The bind calls end in bindAt(),
 * which picks the SQLite call by the type held in the Value; run() and rows() are loops over
 * step(), and the column readers look at the row that step() stopped on. After run() or rows() the
 * statement stands at its end, so call reset() before binding again.
 */
#include "engine/sql/statement.hpp"

#include "engine/sql/sqliteError.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

namespace engine::sql {

// The handle is declared after the connection and so is destroyed first: the statement is
// finalized while its connection is still held.
Statement::Statement(std::shared_ptr<sqlite3> connection, sqlite3_stmt* statement,
                     std::string text)
    : connection(std::move(connection)), handle(statement, sqlite3_finalize), sql(std::move(text)) {}

Statement::~Statement() = default;

Result<> Statement::bindText(std::string_view name, std::string_view text) {
  return bind(name, Value(std::string(text)));
}
Result<> Statement::bindInt(std::string_view name, std::int64_t value) {
  return bind(name, Value(value));
}
Result<> Statement::bindDouble(std::string_view name, double value) {
  return bind(name, Value(value));
}
Result<> Statement::bindNull(std::string_view name) { return bind(name, Value(nullptr)); }

Result<> Statement::bind(std::string_view name, const Value& value) {
  const auto position = positionOf(name);
  if (!position) return position.failure();
  return bindAt(*position, value, name);
}

Result<> Statement::bind(int position, const Value& value) {
  // With two parameters, positions 1 and 2 pass while 0 and 3 are refused.
  if (position < 1 || position > sqlite3_bind_parameter_count(handle.get())) {
    return Error{fmt::format("sql: no parameter {} in '{}'", position, sql)};
  }
  return bindAt(position, value, fmt::format("{}", position));
}

Result<int> Statement::positionOf(std::string_view name) const {
  // The copy supplies the terminating zero SQLite needs. Positions start at 1, so 0 can stand for
  // an unknown name: in "SELECT :a, :b", ":b" gives 2.
  const int position = sqlite3_bind_parameter_index(handle.get(), std::string(name).c_str());
  if (position == 0) return Error{fmt::format("sql: no parameter '{}' in '{}'", name, sql)};
  return position;
}

// SQLite refuses to bind once a statement has been stepped and not reset; that comes back as an
// error here.
Result<> Statement::bindAt(int position, const Value& value, std::string_view name) {
  sqlite3_stmt* statement = handle.get();
  int status = SQLITE_OK;
  if (std::holds_alternative<std::nullptr_t>(value)) {
    status = sqlite3_bind_null(statement, position);
  } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
    status = sqlite3_bind_int64(statement, position, *number);
  } else if (const auto* real = std::get_if<double>(&value)) {
    status = sqlite3_bind_double(statement, position, *real);
  } else {
    const auto& text = std::get<std::string>(value);
    // SQLITE_TRANSIENT makes SQLite copy the text at once, as the caller's Value may be gone
    // before the statement runs. The explicit length keeps zero bytes inside the text.
    status = sqlite3_bind_text64(statement, position, text.data(), text.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
  }
  if (status == SQLITE_OK) return {};
  return sqliteError(connection.get(), fmt::format("binding {} in '{}'", name, sql));
}

Result<Step> Statement::step() {
  const int status = sqlite3_step(handle.get());
  if (status == SQLITE_ROW) return Step::ROW;
  if (status == SQLITE_DONE) return Step::DONE;
  auto error = sqliteError(connection.get(), fmt::format("'{}'", sql));
  // The error is taken first, then the reset releases the failed run. The parameters stay bound,
  // so the statement can be stepped again.
  sqlite3_reset(handle.get());
  return error;
}

Result<> Statement::run() {
  while (true) {
    const auto stepped = step();
    if (!stepped) return stepped.failure();
    if (*stepped == Step::DONE) return {};
  }
}

Result<Rows> Statement::rows() {
  Rows rows;
  // Names are read before the first step, so a result without rows still has its columns.
  for (int column = 0; column < columnCount(); ++column) rows.columns.push_back(columnName(column));
  while (true) {
    const auto stepped = step();
    // A failure part-way drops the rows gathered so far.
    if (!stepped) return stepped.failure();
    if (*stepped == Step::DONE) return rows;
    auto& row = rows.values.emplace_back();
    for (int column = 0; column < columnCount(); ++column) row.push_back(this->column(column));
  }
}

void Statement::reset() {
  sqlite3_reset(handle.get());
  // sqlite3_reset keeps the bound values, so they are cleared separately.
  sqlite3_clear_bindings(handle.get());
}

int Statement::columnCount() const { return sqlite3_column_count(handle.get()); }

bool Statement::hasColumn(int column) const {
  // sqlite3_data_count is 0 when no row is current, unlike sqlite3_column_count, so reads before
  // the first step or after DONE count as out of range.
  return column >= 0 && column < sqlite3_data_count(handle.get());
}

std::string Statement::columnName(int column) const {
  const char* name = sqlite3_column_name(handle.get(), column);
  return name ? name : "";
}

bool Statement::isNull(int column) const {
  return !hasColumn(column) || sqlite3_column_type(handle.get(), column) == SQLITE_NULL;
}

std::string Statement::columnText(int column) const {
  if (!hasColumn(column)) return {};
  const auto* text = sqlite3_column_text(handle.get(), column);
  if (!text) return {};
  // The size is asked for after the text, because sqlite3_column_text may convert the value and
  // change its length.
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(handle.get(), column));
  return std::string(reinterpret_cast<const char*>(text), size);
}

std::int64_t Statement::columnInt(int column) const {
  // NULL also reads as 0; isNull() tells the two apart.
  return hasColumn(column) ? sqlite3_column_int64(handle.get(), column) : 0;
}

double Statement::columnDouble(int column) const {
  return hasColumn(column) ? sqlite3_column_double(handle.get(), column) : 0.0;
}

Value Statement::column(int column) const {
  if (!hasColumn(column)) return nullptr;
  // The type is read before the value, since a conversion by a column reader can make it
  // unreliable.
  switch (sqlite3_column_type(handle.get(), column)) {
    case SQLITE_NULL: return nullptr;
    case SQLITE_INTEGER: return columnInt(column);
    case SQLITE_FLOAT: return columnDouble(column);
    // TEXT and BLOB both end here.
    default: return columnText(column);
  }
}

}  // namespace engine::sql
