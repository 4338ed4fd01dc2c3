// What the level benchmarks share: the levels that can be played, a throw-away save folder, and
// quorzel-levelcheck's options on the build's levels and art.
#pragma once

#include "buildPaths.hpp"
#include "engine/files/folders.hpp"
#include "levelcheck/levelRun.hpp"

#include <array>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace bench {

inline const std::array<std::string, 8> WORLD_ONE = {"1-1", "1-2", "1-3", "1-4",
                                                     "1-5", "1-6", "1-7", "1-8"};

// As the checker does: one save seeded at the start, copied afresh for each run.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : folder(levelcheck::scratchRoot() / (name + "-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder / "seed");
    levelcheck::seedScratchSave(folder / "seed");
  }
  ~ScratchFolder() { std::filesystem::remove_all(folder); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The run folder, holding a fresh copy of the seeded save (or nothing, said in one line, when
  // there is no seed: the run then makes its own save).
  std::filesystem::path fresh() const {
    const auto run = folder / "run";
    levelcheck::startFromSeed(folder / "seed", run);
    return run;
  }

 private:
  std::filesystem::path folder;
};

// The build's levels and art, whatever folder an earlier benchmark used.
inline levelcheck::RunOptions checkerOptions(const std::filesystem::path& scratch) {
  engine::files::setResourceFolder(QUORZEL_RESOURCE_DIR);
  levelcheck::RunOptions options;
  options.scratchFolder = scratch;
  return options;
}

}  // namespace bench
