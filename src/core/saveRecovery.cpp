#include "core/saveRecovery.hpp"

#include <fcntl.h>
#include <fmt/chrono.h>
#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace game {
namespace {

using engine::sql::Database;
using engine::sql::Step;
using engine::sql::Value;

constexpr int NAMES_TRIED = 100;
constexpr std::string_view JOURNAL = "-journal";
// A cut file's last page, read as far as it goes: the rest of it reads as zeros.
constexpr std::size_t PAGE_SIZE_AT = 16;  // two bytes of the file header; 1 stands for 65536

std::string readableBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (bytes.size() < PAGE_SIZE_AT + 2) return bytes;
  const auto high = static_cast<unsigned char>(bytes[PAGE_SIZE_AT]);
  const auto low = static_cast<unsigned char>(bytes[PAGE_SIZE_AT + 1]);
  const std::size_t page = high == 0 && low == 1 ? 65536 : (std::size_t{high} << 8) | low;
  if (page >= 512 && page <= 65536 && (page & (page - 1)) == 0 && bytes.size() % page != 0) {
    bytes.resize((bytes.size() / page + 1) * page, '\0');
  }
  return bytes;
}

void collect(Database& damaged, std::string_view sql, const std::vector<Value>& bound,
             std::vector<std::vector<Value>>& rows, std::set<std::int64_t>& seen) {
  auto statement = damaged.prepare(sql);
  if (!statement) return;
  for (std::size_t i = 0; i < bound.size(); ++i) {
    if (!statement->bind(static_cast<int>(i) + 1, bound[i])) return;
  }
  for (auto stepped = statement->step(); stepped && *stepped == Step::ROW; stepped = statement->step()) {
    if (!std::holds_alternative<std::string>(statement->column(1))) continue;  // every row has a text key
    if (!seen.insert(statement->columnInt(0)).second) continue;
    rows.push_back({statement->column(1), statement->column(2), statement->column(3), statement->column(4)});
  }
}

// The rowids that the key index still gives, up to its first page that does not read.
std::vector<std::int64_t> indexedRowIds(Database& damaged) {
  std::vector<std::int64_t> ids;
  auto statement = damaged.prepare("SELECT rowid FROM storage INDEXED BY sqlite_autoindex_storage_1");
  if (!statement) return ids;
  for (auto stepped = statement->step(); stepped && *stepped == Step::ROW; stepped = statement->step()) {
    ids.push_back(statement->columnInt(0));
  }
  return ids;
}

}  // namespace

std::vector<std::vector<Value>> readableRows(const std::filesystem::path& file) {
  constexpr std::string_view COLUMNS = "rowid, key, value, synchronisationState, timestamp";
  std::vector<std::vector<Value>> rows;
  auto copy = Database::fromBytes(readableBytes(file));
  // A schema entry that names a page the file no longer has would refuse the whole schema; on
  // this private copy SQLite may pass over it.
  if (!copy || !copy->exec("PRAGMA writable_schema = ON")) return rows;
  Database& damaged = *copy;
  std::set<std::int64_t> seen;
  collect(damaged, fmt::format("SELECT {} FROM storage NOT INDEXED ORDER BY rowid", COLUMNS), {}, rows, seen);
  for (const std::int64_t id : indexedRowIds(damaged)) {
    if (seen.contains(id)) continue;
    collect(damaged, fmt::format("SELECT {} FROM storage WHERE rowid = ?", COLUMNS), {id}, rows, seen);
  }
  return rows;
}

engine::Result<std::filesystem::path> moveAside(const std::filesystem::path& file) {
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  const std::string stem = fmt::format("{}.damaged-{:%Y%m%d-%H%M%S}", file.string(), now);
  for (int n = 1; n <= NAMES_TRIED; ++n) {
    const std::string aside = n == 1 ? stem : fmt::format("{}-{}", stem, n);
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      // A journal left beside the damaged file belongs to it, never to the fresh one.
      const std::string journal = file.string() + std::string(JOURNAL);
      const std::string asideJournal = aside + std::string(JOURNAL);
      ::renameat2(AT_FDCWD, journal.c_str(), AT_FDCWD, asideJournal.c_str(), RENAME_NOREPLACE);
      return std::filesystem::path(aside);
    }
    if (errno != EEXIST) {
      return engine::Error{fmt::format("cannot move {} to {}: {}", file.string(), aside, std::strerror(errno))};
    }
  }
  return engine::Error{fmt::format("cannot move {} aside: {} names beside it are taken", file.string(), NAMES_TRIED)};
}

}  // namespace game
