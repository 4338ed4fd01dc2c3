// A transaction scope: rolled back when it ends without commit(), so an early return or a
// failed statement leaves the database as it was. Keeps its connection open while it lives.
#pragma once

#include "engine/core/result.hpp"

#include <memory>

struct sqlite3;

namespace engine::sql {

class Transaction {
 public:
  // Call Database::begin(); this only adopts a transaction already begun on the connection.
  explicit Transaction(std::shared_ptr<sqlite3> connection);
  Transaction(Transaction&& other) noexcept = default;
  Transaction& operator=(Transaction&& other) noexcept;
  ~Transaction();

  Result<> commit();
  Result<> rollback();

 private:
  std::shared_ptr<sqlite3> connection;  // null once committed or rolled back
};

}  // namespace engine::sql
