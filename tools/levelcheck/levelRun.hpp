// One headless play of a level: load it, lay out an arrangement, launch, and play until the try
// ends or the frame budget runs out. Each run has its own App and game context on a throw-away
// save file, so no run changes the player's progress or the next run; the player's save file is
// only ever read.
#pragma once

#include "engine/app/app.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace game {
class Context;
}

namespace levelcheck {

struct Arrangement {
  enum class Kind { DESIGNER, PLAYER, GIVEN };
  Kind kind = Kind::DESIGNER;
  std::string blockPositions;  // for GIVEN
};

struct RunResult {
  bool loaded = false;
  bool finished = false;
  double score = 0;
  int stars = 0;
  double multiplier = 1;  // of the holes the balls left by, multiplied
  int frames = 0;
  std::string arrangement;  // the blocks as the level stores them for the player, at the launch
};

struct RunOptions {
  int maxFrames = 3600;
  Arrangement arrangement;
  std::filesystem::path scratchFolder;  // the run's save file goes here
  std::optional<std::string> playerSolution;  // the player's stored arrangement, when asked for
  bool byHand = false;  // lay it out and launch with an injected finger instead of placing it
  engine::AppOptions app;  // headless unless a benchmark draws the play
  // Called once the arrangement is laid out and the launch asked for (0), then after every
  // played frame with the frames played so far; the benchmark times and copies the play here.
  std::function<void(game::Context&, int playedFrames)> onPlayFrame;
};

// "W-L" (or "W-L-old"): the world and the id, or nothing for text that names no level.
std::optional<int> worldOfLevel(const std::string& levelId);

RunResult runLevel(const std::string& levelId, const RunOptions& options);

// Where throw-away save files go: memory when the system offers it (/dev/shm), since each run
// writes and syncs a whole new save file, else the temporary folder.
std::filesystem::path scratchRoot();

// Makes a seeded save file of the game's version in the folder, for runs to start from a copy.
bool seedScratchSave(const std::filesystem::path& folder);
// Empties `runFolder` and copies the seeded save of `seedFolder` into it; false, with a log
// line, when that fails.
bool startFromSeed(const std::filesystem::path& seedFolder, const std::filesystem::path& runFolder);

// The player's stored arrangement of the level, read from the user's save file opened
// read-only; nothing when there is no save file.
std::optional<std::string> storedPlayerSolution(const std::string& levelId);

// "1-3 finished=true score=12040 stars=2 frames=412"
std::string formatResult(const std::string& levelId, const RunResult& result);

}  // namespace levelcheck
