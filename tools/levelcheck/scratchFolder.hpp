// The throw-away folder of a checker's runs: every run starts from a copy of one save file,
// seeded once, and the folder goes with all in it however the runs end.
#pragma once

#include "levelRun.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace levelcheck {

class ScratchFolder {
 public:
  explicit ScratchFolder(std::filesystem::path path);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // False, with one line on stderr, when no save file can be made.
  bool seed() const;
  // One run on a fresh copy of the seeded save; nothing (with a log line) when it cannot be copied.
  std::optional<RunResult> run(const std::string& levelId, RunOptions options) const;

 private:
  std::filesystem::path seedFolder() const { return root / "seed"; }
  std::filesystem::path runFolder() const { return root / "run"; }

  std::filesystem::path root;
};

}  // namespace levelcheck
