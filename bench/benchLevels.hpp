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

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : folder(levelcheck::scratchRoot() / (name + "-" + std::to_string(getpid()))) {}
  ~ScratchFolder() { std::filesystem::remove_all(folder); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Empty again for the next run.
  const std::filesystem::path& fresh() const {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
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
