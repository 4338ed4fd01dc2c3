#include "engine/display/texture.hpp"

#include "support/tempResources.hpp"

#include <gtest/gtest.h>

namespace {

// Sizes are kept by name, so the same name in another resource folder must not answer the first
// folder's size, nor a name that leaves the folder anything.
TEST(pictureSize, followsTheResourceFolderInUse) {
  for (const auto& [width, height] : {std::pair{30, 7}, std::pair{5, 40}, std::pair{30, 7}}) {
    testing_support::TempResources resources;
    resources.writePng("gfx/tile.png", width, height);
    const engine::PictureSize size = engine::pictureSize("gfx/tile.png");
    EXPECT_EQ(size.width, width);
    EXPECT_EQ(size.height, height);
    EXPECT_EQ(engine::pictureSize("gfx/../gfx/tile.png").width, width);
    EXPECT_EQ(engine::pictureSize("../tile.png").width, 0);
  }
}

}  // namespace
