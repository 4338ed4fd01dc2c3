// The save file behind the run's copy of the table in memory. The copy is loaded from the file at
// the start (a damaged file gives what it still can, the file itself is moved aside) and every
// write to the copy is queued here and written to the file in the same order: at once when the
// file takes it, else later in the run, or at the next start from "data.db.unsaved" beside it.
// Nothing ever waits for the file's lock, so a frame is never held up by another program.
#pragma once

#include "engine/sql/database.hpp"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One statement of the storage with its bound values.
struct StorageWrite {
  std::string sql;
  std::vector<engine::sql::Value> values;
};
// Statements that reach the file together or not at all.
using WriteUnit = std::vector<StorageWrite>;

class SaveFile {
 public:
  enum class Copy {
    WHOLE,      // everything the file holds
    RECOVERED,  // what a damaged file still gave
    NONE,       // the file could not be read (another program holds it)
  };

  // The storage's statements: the only ones a write kept for the next start may hold, the one
  // that makes the table in a copy that has none, and the one that inserts a row unless its key
  // is taken (for the rows of a damaged file).
  struct Statements {
    std::set<std::string, std::less<>> knownWrites;
    std::string createTable;
    std::string insertOrIgnore;
  };

  SaveFile(std::filesystem::path file, Statements statements);
  // One last try, waiting a moment for the lock; what still waits stays kept for the next start.
  ~SaveFile();
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  // Opens (creating it) the file and loads it into `copy`; false, with one line, when the file
  // cannot be used at all (it is no regular file, or cannot be made).
  bool open(engine::sql::Database& copy);
  Copy copy() const { return loaded; }

  void write(WriteUnit unit);
  // Writes what waits; true when nothing waits any more.
  bool retry();
  bool hasUnsaved() const { return !waiting.empty(); }
  // Called once in the run, when a write first has to wait.
  void onUnsaved(std::function<void()> tell) { tellPlayer = std::move(tell); }

 private:
  Copy load(engine::sql::Database& copy);
  Copy recover(engine::sql::Database& copy, const std::string& damage);
  void takeKeptWrites(engine::sql::Database& copy);
  void readAtLast();
  void keepForNextStart();
  void reportWaiting(const engine::Error& why);
  bool holdsRunLock();

  std::filesystem::path file;
  std::filesystem::path keptFile;  // "data.db.unsaved"
  Statements statements;
  std::optional<engine::sql::Database> connection;  // none while the file cannot be used
  engine::sql::Database* runCopy = nullptr;         // the run's copy, which outlives this
  std::deque<WriteUnit> waiting;
  Copy loaded = Copy::NONE;
  int runLock = -1;               // "data.db.lock", held while the game runs with this file
  bool otherRunOfTheGame = false;  // another run of the game holds that lock
  bool reported = false;           // the line for the writes that wait was printed
  bool keptFileFailed = false;     // and the one for a kept file that cannot be written
  std::function<void()> tellPlayer;
};

}  // namespace game
