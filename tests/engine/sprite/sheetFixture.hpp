// Sheet descriptors written for tests: each set gets its own untrimmed 4x4 frames, all cut from
// one 8x8 atlas, so only the numbers under test vary.
#pragma once

#include "support/tempResources.hpp"

#include <string>
#include <vector>

namespace testing_support {

struct SetSpec {
  std::string name;
  int ownFrames = 1;
  int loop = 1;
  int startFrame = 0;  // 0: the set plays its own frames
  int frameCount = 0;
  int size = 4;  // of the untrimmed frames, which hold the 4x4 picture in their corner
};

// Writes res/<module path>.json and .png for a module such as "sprites.launcher".
void writeSheet(const TempResources& resources, const std::string& module, int timeScale,
                const std::vector<SetSpec>& sets);

}  // namespace testing_support
