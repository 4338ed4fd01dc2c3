// A prepared SQLite statement: values go in only as bound parameters (":key" names or 1-based
// positions), never spliced into the text. Every failure comes back as a Result; nothing throws.
// The statement keeps its connection open for as long as it lives.
#pragma once

#include "engine/core/result.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sql {

// NULL, INTEGER, REAL, TEXT (blobs read as their bytes in a string).
using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

struct Rows {
  std::vector<std::string> columns;
  std::vector<std::vector<Value>> values;  // one vector per row, in column order
};

enum class Step { ROW, DONE };

class Statement {
 public:
  Statement(std::shared_ptr<sqlite3> connection, sqlite3_stmt* statement, std::string text);
  Statement(Statement&&) noexcept = default;
  Statement& operator=(Statement&&) noexcept = default;
  ~Statement();

  // `name` as written in the statement, e.g. ":key". An unknown name is an error.
  Result<> bindText(std::string_view name, std::string_view text);
  Result<> bindInt(std::string_view name, std::int64_t value);
  Result<> bindDouble(std::string_view name, double value);
  Result<> bindNull(std::string_view name);
  Result<> bind(std::string_view name, const Value& value);
  Result<> bind(int position, const Value& value);  // 1-based, for `?` parameters

  Result<Step> step();
  // Steps to the end, for statements that answer no rows.
  Result<> run();
  // Steps to the end, collecting every row.
  Result<Rows> rows();
  // Back to the start with every parameter unbound, ready to run again.
  void reset();

  // The current row, after step() answered ROW. A column out of range reads as NULL.
  int columnCount() const;
  std::string columnName(int column) const;
  bool isNull(int column) const;
  std::string columnText(int column) const;
  std::int64_t columnInt(int column) const;
  double columnDouble(int column) const;
  Value column(int column) const;

  const std::string& text() const { return sql; }

 private:
  Result<> bindAt(int position, const Value& value, std::string_view name);
  Result<int> positionOf(std::string_view name) const;
  bool hasColumn(int column) const;

  std::shared_ptr<sqlite3> connection;
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> handle;
  std::string sql;
};

}  // namespace engine::sql
