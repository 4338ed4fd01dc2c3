// A headless play: a fresh App and game context over a throw-away resource folder holding the
// test levels of tests/data/levels and small sprite sheets of every name the play uses, with
// the level scene's physics (scale 30, gravity 40, 24 and 24 iterations) running.
#pragma once

#include "core/context.hpp"
#include "support/tempResources.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace testing_support {

class PlayFixture {
 public:
  PlayFixture();
  // Writes a level module "worlds.<world>.<id>" into the resource folder.
  void writeLevel(int world, const std::string& levelId, const nlohmann::json& level) const;
  void writeLevelText(int world, const std::string& levelId, const std::string& text) const;

  TempResources resources;
  engine::App app;
  game::Context context{app};
  engine::Group& levelGroup;
};

// The smallest level the loader accepts, with a footer and a grid of the given size.
nlohmann::json minimalLevel(float tileW, float tileH, int columns, int rows);

}  // namespace testing_support
