/*
 * Queues units of writes in memory and drains them, front first, into a SQLite file, parking what
 * is left as JSON beside it. open() connects, fills the run's copy through load() or recover(),
 * applies the kept writes to it and calls retry(), as write() and the destructor do later. retry()
 * stops at the first unit the file cannot take now, so the order holds. While `connection` is
 * empty the file is out of use and the queue reaches only the kept file. open() has to come first,
 * since it sets the connection and takes over the kept writes.
 */
#include "core/saveFile.hpp"

#include "core/saveRecovery.hpp"
#include "engine/core/log.hpp"
#include "engine/json/jsonFile.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace game {
namespace {

using engine::sql::Database;
using engine::sql::Value;
using nlohmann::json;

// Nothing on the frame thread waits for the lock; only the last try at exit waits, a moment.
constexpr std::chrono::milliseconds NO_WAIT{0};
constexpr std::chrono::milliseconds EXIT_WAIT{1000};

// The suffix follows the whole name, extension included: "data.db" with ".lock" gives
// "data.db.lock".
std::filesystem::path beside(const std::filesystem::path& file, std::string_view suffix) {
  return file.string() + std::string(suffix);
}

// Commit is reached only after every statement has run. The first failure returns its error, whose
// code tells retry() whether to drop the unit or keep it.
engine::Result<> runUnit(Database& database, const WriteUnit& unit) {
  auto transaction = database.begin();
  if (!transaction) return transaction.failure();
  for (const auto& write : unit) {
    auto statement = database.prepare(write.sql);
    if (!statement) return statement.failure();
    for (std::size_t i = 0; i < write.values.size(); ++i) {
      // SQL parameters count from 1, so values[0] goes to parameter 1.
      if (auto bound = statement->bind(static_cast<int>(i) + 1, write.values[i]); !bound) return bound;
    }
    if (auto ran = statement->run(); !ran) return ran;
  }
  return transaction->commit();
}

// Integers and reals stay apart in the text (5 against 5.0), so fromJson() gives back the same
// type. What is neither number nor text becomes null.
json toJson(const Value& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
  if (const auto* real = std::get_if<double>(&value)) return *real;
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return nullptr;
}

// An empty result means a kind of value that toJson() never writes, such as a boolean or a list; a
// JSON null is a proper value and comes back as SQL NULL.
std::optional<Value> fromJson(const json& value) {
  if (value.is_null()) return Value(nullptr);
  if (value.is_number_integer()) return Value(value.get<std::int64_t>());
  if (value.is_number_float()) return Value(value.get<double>());
  if (value.is_string()) return Value(value.get<std::string>());
  return std::nullopt;
}

// The kept writes, only when every one is a statement of the storage with plain values.
std::optional<std::deque<WriteUnit>> readUnits(const json& kept, const std::set<std::string, std::less<>>& known) {
  // The expected form is {"writes": [[{"sql": "...", "values": [1, "a"]}]]}, with one inner list
  // per unit. A single bad entry rejects the whole file.
  if (!kept.is_object() || !kept.contains("writes") || !kept["writes"].is_array()) return std::nullopt;
  std::deque<WriteUnit> units;
  for (const auto& unit : kept["writes"]) {
    if (!unit.is_array()) return std::nullopt;
    WriteUnit writes;
    for (const auto& write : unit) {
      if (!write.is_object() || !write.contains("sql") || !write["sql"].is_string() || !write.contains("values") ||
          !write["values"].is_array() || !known.contains(write["sql"].get<std::string>())) {
        return std::nullopt;
      }
      StorageWrite read{write["sql"].get<std::string>(), {}};
      for (const auto& value : write["values"]) {
        const auto plain = fromJson(value);
        if (!plain) return std::nullopt;
        read.values.push_back(*plain);
      }
      writes.push_back(std::move(read));
    }
    units.push_back(std::move(writes));
  }
  return units;
}

}  // namespace

// `keptFile` is built from the member, as the parameter has been moved from by then; `file` must
// therefore stay declared before it.
SaveFile::SaveFile(std::filesystem::path file, Statements statements)
    : file(std::move(file)), keptFile(beside(this->file, ".unsaved")), statements(std::move(statements)) {}

SaveFile::~SaveFile() {
  tellPlayer = nullptr;  // whoever would tell the player may be gone by now
  if (!waiting.empty() && connection) {
    connection->setBusyTimeout(EXIT_WAIT);
    retry();
  }
  if (!waiting.empty()) {
    engine::log::warn("storage: {} write(s) could not reach {}; kept in {} for the next start", waiting.size(),
                      file.string(), keptFile.string());
  }
  // Closing the descriptor gives up the run lock, so this comes after the last write.
  if (runLock >= 0) ::close(runLock);
}

// Another run of the game with the same file holds "data.db.lock" for as long as it runs.
bool SaveFile::holdsRunLock() {
  // Close-on-exec keeps a program started by the game from inheriting the lock and holding it
  // after the game ends.
  runLock = ::open(beside(file, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (runLock < 0) return true;  // a folder that takes no file: nothing to tell
  // Only EWOULDBLOCK proves another holder; a file system without such locks fails otherwise and
  // must not raise a false warning.
  return ::flock(runLock, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

bool SaveFile::open(Database& copy) {
  runCopy = &copy;
  auto opened = Database::open(file, engine::sql::OpenMode::CREATE, NO_WAIT);
  if (!opened) {
    engine::log::error("storage: {}", opened.error());
    return false;
  }
  connection = std::move(*opened);
  if (!holdsRunLock()) {
    otherRunOfTheGame = true;
    engine::log::warn("storage: the game is already running with {}; this run's progress is kept and written to it "
                      "whenever it is free",
                      file.string());
  }
  loaded = load(copy);
  // A file just created gives a copy without the table, which has to exist before the kept writes
  // run on the copy.
  if (auto made = copy.exec(statements.createTable); !made) engine::log::error("storage: {}", made.error());
  takeKeptWrites(copy);
  retry();
  return true;
}

// Damage shows in two ways, as an error code of the check or as a verdict other than "ok"; both
// lead to recover(). Any other failure, such as a locked file, leaves the file alone and gives
// NONE, which makes retry() call readAtLast() later.
SaveFile::Copy SaveFile::load(Database& copy) {
  const auto damage = [](const engine::Error& error) { return engine::sql::isDamaged(error.code); };
  auto check = connection->prepare("PRAGMA integrity_check");
  auto rows = check ? check->rows() : engine::Result<engine::sql::Rows>(check.failure());
  if (!rows && damage(rows.failure())) return recover(copy, rows.error());
  if (rows && !rows->values.empty()) {
    const auto* verdict = std::get_if<std::string>(&rows->values.front().front());
    if (!verdict || *verdict != "ok") return recover(copy, verdict ? *verdict : "an unreadable check");
  }
  const auto copied = rows ? connection->copyTo(copy) : engine::Result<>(rows.failure());
  if (copied) return Copy::WHOLE;
  engine::log::warn("storage: {} cannot be read now ({}); this run starts as a fresh game, and its progress is "
                    "written to the file once it is free",
                    file.string(), copied.error());
  // Keeps reportWaiting() from logging the same trouble again when the first write has to wait.
  reported = true;
  if (tellPlayer) std::exchange(tellPlayer, nullptr)();
  return Copy::NONE;
}

SaveFile::Copy SaveFile::recover(Database& copy, const std::string& damage) {
  // The damaged file is closed before it is read as bytes and renamed.
  connection.reset();
  const auto rows = readableRows(file);
  if (auto made = copy.exec(statements.createTable); !made) engine::log::error("storage: {}", made.error());
  // Results are ignored so that a row that does not insert costs only itself. When two rows share
  // a key, the first in the list stays.
  for (const auto& row : rows) {
    auto insert = copy.prepare(statements.insertOrIgnore);
    if (!insert) break;
    for (int i = 0; i < 4; ++i) (void)insert->bind(i + 1, row[static_cast<std::size_t>(i)]);
    (void)insert->run();
  }
  const auto aside = moveAside(file);
  if (!aside) {
    engine::log::error("storage: {} is damaged ({}) and {}; this run goes on with the {} row(s) it still gives, and "
                       "its progress is not saved",
                       file.string(), damage, aside.error(), rows.size());
    return Copy::RECOVERED;
  }
  auto fresh = Database::open(file, engine::sql::OpenMode::CREATE, NO_WAIT);
  const auto written = fresh ? copy.copyTo(*fresh) : engine::Result<>(fresh.failure());
  if (!written) {
    engine::log::error("storage: {} is damaged ({}), moved to {}, and no fresh save can be written ({}); this run "
                       "goes on with the {} row(s) it still gave, and its progress is not saved",
                       file.string(), damage, aside->string(), written.error(), rows.size());
    return Copy::RECOVERED;
  }
  // Set only once the fresh file holds all the rows; both early returns above leave it empty.
  connection = std::move(*fresh);
  if (rows.empty()) {
    engine::log::warn("storage: {} was damaged ({}) past reading; moved to {}, and the game starts afresh in a new {}",
                      file.string(), damage, aside->string(), file.string());
  } else {
    engine::log::warn("storage: {} was damaged ({}); moved to {}, and the {} row(s) it still gave are in a fresh {}",
                      file.string(), damage, aside->string(), rows.size(), file.string());
  }
  return Copy::RECOVERED;
}

// Writes an earlier run could not make: they go into the copy first, then to the file with the rest.
void SaveFile::takeKeptWrites(Database& copy) {
  std::error_code missing;
  if (!std::filesystem::exists(keptFile, missing)) return;
  const auto kept = engine::json::loadFile(keptFile);
  const auto units = kept ? readUnits(*kept, statements.knownWrites) : std::nullopt;
  if (!units) {
    engine::log::warn("storage: {} holds no writes of the game; ignored ({})", keptFile.string(),
                      kept ? "unknown content" : kept.error());
    return;
  }
  // Only units that apply to the copy are queued for the file, so the two stay in step.
  for (const auto& unit : *units) {
    if (auto applied = runUnit(copy, unit); !applied) {
      engine::log::warn("storage: a kept write does not apply and is dropped: {}", applied.error());
      continue;
    }
    waiting.push_back(unit);
  }
  // With units still queued the kept file stays until retry() has dealt with them, so a crash in
  // between does not lose them.
  if (waiting.empty()) std::filesystem::remove(keptFile, missing);
}

void SaveFile::write(WriteUnit unit) {
  // Even a write that could go out at once joins the end of the queue, behind older ones.
  waiting.push_back(std::move(unit));
  retry();
}

// A file that could not be read at the start: once it can, the run goes on from what it holds
// with this run's writes on top, so that later choices (a better best?) rest on the real save.
void SaveFile::readAtLast() {
  // The merge is built in a second database in memory, so a failure on the way leaves the run's
  // copy as it was and `loaded` at NONE for another try.
  auto fresh = Database::open(Database::IN_MEMORY);
  if (!fresh || !connection->copyTo(*fresh) || !fresh->exec(statements.createTable)) return;
  for (auto unit = waiting.begin(); unit != waiting.end();) {
    if (auto applied = runUnit(*fresh, *unit); !applied) {
      engine::log::warn("storage: a write of this run does not apply to {} and is dropped: {}", file.string(),
                        applied.error());
      unit = waiting.erase(unit);
    } else {
      ++unit;
    }
  }
  if (!fresh->copyTo(*runCopy)) return;
  loaded = Copy::WHOLE;
  engine::log::info("storage: {} can be read now; the run goes on with what it holds", file.string());
}

bool SaveFile::retry() {
  if (loaded == Copy::NONE && connection && runCopy) readAtLast();
  const bool hadWaiting = !waiting.empty();
  engine::Error why{"it cannot be used"};
  while (!waiting.empty() && connection) {
    const auto written = runUnit(*connection, waiting.front());
    if (written) {
      // A unit leaves the queue only after its commit.
      waiting.pop_front();
    } else if (engine::sql::isRefusedByTheData(written.errorCode())) {
      // Trying again would not help, and a refused unit left in front would block all those behind
      // it.
      engine::log::warn("storage: {} refused a write for good; dropped: {}", file.string(), written.error());
      waiting.pop_front();
    } else {
      why = written.failure();
      break;
    }
  }
  if (waiting.empty()) {
    if (hadWaiting) {
      std::error_code error;
      // A write that went straight through had no kept file and no report, so it logs nothing.
      if (std::filesystem::remove(keptFile, error) || reported) {
        engine::log::info("storage: the progress that waited is now written to {}", file.string());
      }
      // A later wait in the same run is logged anew, but the player is not told twice, as
      // `tellPlayer` was emptied when called.
      reported = false;
    }
    return true;
  }
  reportWaiting(why);
  keepForNextStart();
  return false;
}

void SaveFile::reportWaiting(const engine::Error& why) {
  if (reported) return;
  reported = true;
  if (otherRunOfTheGame) {
    // The start said so already.
  } else if (engine::sql::isBusy(why.code)) {
    engine::log::warn("storage: {} is locked by another program; this run's progress is kept and written to it once "
                      "it is free",
                      file.string());
  } else {
    engine::log::warn("storage: {} cannot take this run's progress now ({}); it is kept and written to it once it can",
                      file.string(), why.message);
  }
  if (tellPlayer) std::exchange(tellPlayer, nullptr)();
}

// Written whole beside the file and renamed over the last one, so a failed write keeps that.
void SaveFile::keepForNextStart() {
  // The whole queue is written each time, so the file also loses the units that have been written
  // since.
  json units = json::array();
  for (const auto& unit : waiting) {
    json writes = json::array();
    for (const auto& write : unit) {
      json values = json::array();
      for (const auto& value : write.values) values.push_back(toJson(value));
      writes.push_back({{"sql", write.sql}, {"values", std::move(values)}});
    }
    units.push_back(std::move(writes));
  }
  const auto part = beside(keptFile, ".part");
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  bool kept = fd >= 0;
  if (kept) {
    const std::string text = json{{"writes", std::move(units)}}.dump();
    // A short write counts as a failure. The sync comes before the rename, so that the new name
    // does not stand for data that never reached the disk.
    kept = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // close() stands first so that it runs even when the write failed.
    kept = ::close(fd) == 0 && kept;
  }
  std::error_code error;
  if (kept) std::filesystem::rename(part, keptFile, error);
  if (!kept || error) {
    std::filesystem::remove(part, error);
    // Each failed retry comes through here, so the flag limits this to one line per run.
    if (!keptFileFailed) {
      engine::log::error("storage: the progress that waits cannot be kept in {} either", keptFile.string());
    }
    keptFileFailed = true;
  }
}

}  // namespace game
