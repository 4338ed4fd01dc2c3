// The software rasteriser's worker threads follow the window's size, and the user's own choice wins.
#include "engine/app/rasteriserThreads.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The count grows with the window's area, not its width, and stays between 2 and 16.
TEST(rasteriserThreads, twoForEachWindowOf640By960) {
  struct Case {
    int width, height, expected;
  };
  // 800 by 1200 is about 1.56 times 640 by 960 and goes up to 4; 1280 by 1920 is four times it and
  // gives 8. Sizes of zero or less fall back to 2.
  const Case cases[] = {
      {320, 480, 2}, {640, 960, 2}, {800, 1200, 4}, {1280, 1920, 8}, {7680, 4320, 16}, {0, 0, 2}, {-5, 900, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::rasteriserThreadsFor(c.width, c.height), c.expected) << c.width << "x" << c.height;
  }
}

TEST(rasteriserThreads, isSetOnlyWhereTheUserHasNotSetIt) {
  const char* before = std::getenv("LP_NUM_THREADS");
  // Copied, because the pointer from getenv may not survive the changes below. The last lines put
  // the value back for later tests.
  const std::optional<std::string> previous = before ? std::optional<std::string>(before) : std::nullopt;
  unsetenv("LP_NUM_THREADS");
  engine::limitRasteriserThreads(1280, 1920);
  EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "8");
  setenv("LP_NUM_THREADS", "7", 1);
  engine::limitRasteriserThreads(1280, 1920);
  EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "7");
  if (previous) setenv("LP_NUM_THREADS", previous->c_str(), 1);
  else unsetenv("LP_NUM_THREADS");
}

}  // namespace
