// What is left of a damaged save file: the rows of its table that SQLite can still read, and the
// damaged file itself, moved aside so that nothing ever writes over it.
#pragma once

#include "engine/core/result.hpp"
#include "engine/sql/database.hpp"

#include <filesystem>
#include <vector>

namespace game {

// key, value, synchronisationState, timestamp of every row that reads, in the table's order; the
// rows the table scan cannot reach are looked up through the key index. Read from a copy of the
// file's bytes, so a file cut short still gives the pages it kept. Empty when even the table is
// gone.
std::vector<std::vector<engine::sql::Value>> readableRows(const std::filesystem::path& damaged);

// Renames `file` to "<file>.damaged-<UTC time>" beside it ("-2", "-3" added when that name is
// taken), with its rollback journal when it has one; never replaces an earlier copy.
engine::Result<std::filesystem::path> moveAside(const std::filesystem::path& file);

}  // namespace game
