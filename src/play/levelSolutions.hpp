// What the pause dialog needs of the level on show: its designer's solution, which blocks may
// move, and laying blocks out. The level loader answers it; tests use a small fake.
#pragma once

#include "core/simpleTable.hpp"

#include <optional>
#include <string>
#include <vector>

namespace game {

struct BlockMobility {
  bool draggable = false;
  bool rotatable = false;
};

class LevelSolutions {
 public:
  virtual ~LevelSolutions() = default;

  virtual std::optional<std::string> editorSolution() const = 0;
  // For a tile-configuration number; nothing may move for a number the level does not use.
  virtual BlockMobility mobility(int spriteId) const = 0;
  virtual void setBlockPosition(const std::vector<SimpleRecord>& entries) = 0;
};

}  // namespace game
