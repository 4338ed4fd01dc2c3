// The level on show, as the pause dialog sees it, answered by the level loader: mobility comes
// from the tile configuration of a number the grid uses.
#pragma once

#include "play/levelSolutions.hpp"

namespace game {

class LevelLoader;

class LevelLoaderSolutions : public LevelSolutions {
 public:
  explicit LevelLoaderSolutions(LevelLoader& loader) : loader(loader) {}

  std::optional<std::string> editorSolution() const override;
  BlockMobility mobility(int spriteId) const override;
  void setBlockPosition(const std::vector<SimpleRecord>& entries) override;

 private:
  LevelLoader& loader;
};

}  // namespace game
