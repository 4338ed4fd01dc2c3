// quorzel-levelcheck --audit: what makes a level a good puzzle, checked with the checker's own
// runs. Each rule a level breaks gives one finding; a level that passes gives none.
#pragma once

#include "levelRun.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace levelcheck {

class ScratchFolder;

struct AuditFinding {
  std::string rule;  // "solution", "untouched", "one-block-wins", "unneeded-block", "pixel-hunt", "three-stars", "clean-start"
  std::string what;  // with figures
};

struct Audit {
  bool loaded = false;
  std::vector<AuditFinding> findings;
  // What the findings were judged on, for a level designer's table.
  RunResult placed;
  RunResult byHand;
  RunResult untouched;
  int neighboursWon = 0;
  int neighbours = 0;
  std::optional<RunResult> threeStars;
};

// The three-star table is read from `threeStarFolder` (see threeStarTable.hpp).
Audit auditLevel(const std::string& levelId, const ScratchFolder& scratch, const std::filesystem::path& threeStarFolder);

// "3-9 audit one-block-wins: ..."
std::string formatFinding(const std::string& levelId, const AuditFinding& finding);
// "3-9 audit figures: placed=10760/2 by-hand=10760/2 untouched-frames=412 neighbours=3/14 three-stars=21024"
std::string formatFigures(const std::string& levelId, const Audit& audit);

}  // namespace levelcheck
