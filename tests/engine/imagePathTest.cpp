#include "engine/display/image.hpp"

#include "support/logCapture.hpp"
#include "support/tempResources.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A picture named outside the resource folder is never read, whether the object has a size of its
// own or not, with or without a window: one line for each such name.
TEST(imagePath, picturesOutsideTheResourceFolderAreRefusedWithOneLine) {
  testing_support::TempResources resources;
  resources.writePng("gfx/inside.png", 4, 2);
  for (const char* name : {"/etc/passwd", "../../refused-outside.png", "gfx/../../refused-climb.png"}) {
    SCOPED_TRACE(name);
    testing_support::LogCapture log;
    const engine::Image sized(name, 10.0f, 10.0f);
    const engine::Image unsized(name);
    const engine::Image frame(engine::ImageSheet{name, 2, 2, 1}, 1);
    EXPECT_EQ(unsized.width(), 0);
    ASSERT_EQ(log.captured().size(), 1u);
    EXPECT_NE(log.captured()[0].find(name), std::string::npos) << log.captured()[0];
    EXPECT_NE(log.captured()[0].find("outside the resource folder"), std::string::npos) << log.captured()[0];
  }
  testing_support::LogCapture log;
  const engine::Image inside("gfx/inside.png");
  EXPECT_EQ(inside.width(), 4);
  EXPECT_TRUE(log.captured().empty());
}

}  // namespace
