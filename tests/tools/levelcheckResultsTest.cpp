// The shipped levels' results under their designer's solutions, as quorzel-levelcheck prints
// them. Play is deterministic, so any change here is a change of the game's behaviour (physics,
// scoring, loading), never noise.
#include "levelcheck/levelRun.hpp"
#include "buildPaths.hpp"

#include "support/tempFolder.hpp"
#include "support/tempResources.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Expected {
  const char* level;
  const char* line;
};

const Expected WORLD_ONE[] = {
    {"1-1", "1-1 finished=true score=14936 stars=3 frames=220"},
    {"1-2", "1-2 finished=true score=14948 stars=3 frames=97"},
    {"1-3", "1-3 finished=true score=18976 stars=3 frames=102"},
    {"1-4", "1-4 finished=true score=18864 stars=3 frames=104"},
    {"1-5", "1-5 finished=true score=18560 stars=3 frames=173"},
    {"1-6", "1-6 finished=true score=21524 stars=3 frames=262"},
    {"1-7", "1-7 finished=true score=9816 stars=2 frames=238"},
    {"1-8", "1-8 finished=true score=18936 stars=3 frames=96"},
};

TEST(levelcheckResults, everyShippedLevelPlaysAsBefore) {
  const testing_support::UseResourceFolder buildResources(QUORZEL_RESOURCE_DIR);
  for (const auto& [level, line] : WORLD_ONE) {
    const testing_support::TempFolder scratch;
    levelcheck::RunOptions options;
    options.scratchFolder = scratch.path();
    EXPECT_EQ(levelcheck::formatResult(level, levelcheck::runLevel(level, options)), line);
  }
}

}  // namespace
