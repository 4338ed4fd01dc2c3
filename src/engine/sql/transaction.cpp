#include "engine/sql/transaction.hpp"

#include "engine/core/log.hpp"
#include "engine/sql/sqliteError.hpp"

#include <sqlite3.h>

namespace engine::sql {
namespace {

// Some errors make SQLite roll back by itself; then there is nothing left to undo.
Result<> rollbackIfOpen(sqlite3* connection) {
  if (sqlite3_get_autocommit(connection)) return {};
  return execute(connection, "ROLLBACK");
}

}  // namespace

Transaction::Transaction(std::shared_ptr<sqlite3> connection) : connection(std::move(connection)) {}

Transaction& Transaction::operator=(Transaction&& other) noexcept {
  if (this != &other) {
    if (const auto undone = rollback(); !undone) log::error("{}", undone.error());
    connection = std::move(other.connection);
  }
  return *this;
}

Transaction::~Transaction() {
  if (const auto undone = rollback(); !undone) log::error("{}", undone.error());
}

Result<> Transaction::commit() {
  if (!connection) return Error{"sql: commit of a transaction that already ended"};
  const auto ended = std::move(connection);
  auto committed = execute(ended.get(), "COMMIT");
  // A failed COMMIT may leave the transaction open; the scope still ends it.
  if (!committed) {
    if (const auto undone = rollbackIfOpen(ended.get()); !undone) log::error("{}", undone.error());
  }
  return committed;
}

Result<> Transaction::rollback() {
  if (!connection) return {};
  const auto ended = std::move(connection);
  return rollbackIfOpen(ended.get());
}

}  // namespace engine::sql
