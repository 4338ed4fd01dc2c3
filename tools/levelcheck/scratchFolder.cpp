/*
 * Keeps a seeded save and a run folder side by side under one root, which is emptied at both ends
 * of the object's life. Call seed() once before run(), which copies that save anew each time.
 */
#include "scratchFolder.hpp"

#include <cstdio>
#include <system_error>
#include <utility>

namespace levelcheck {

ScratchFolder::ScratchFolder(std::filesystem::path path) : root(std::move(path)) {
  std::error_code error;
  std::filesystem::remove_all(root, error);
  std::filesystem::create_directories(seedFolder(), error);
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  std::filesystem::remove_all(root, error);
}

bool ScratchFolder::seed() const {
  if (seedScratchSave(seedFolder())) return true;
  std::fprintf(stderr, "quorzel-levelcheck: cannot make a throw-away save file\n");
  return false;
}

std::optional<RunResult> ScratchFolder::run(const std::string& levelId, RunOptions options) const {
  if (!startFromSeed(seedFolder(), runFolder())) return std::nullopt;
  // `options` is the caller's copy, so its own scratch folder stays untouched.
  options.scratchFolder = runFolder();
  return runLevel(levelId, options);
}

}  // namespace levelcheck
