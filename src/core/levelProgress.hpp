// The furthest unlocked level and the levels after it, computed from the unlocked level ids in
// storage order. The catalogue ends after level 24 of world 4.
#pragma once

#include <string>
#include <vector>

namespace game {

struct MaxLevel {
  std::string levelId;
  int world = 1;
  int level = 1;
};

// The highest world, then the highest level of that world, whatever the order of the ids;
// ids that are not of the catalogue's form are ignored. "1-1" when none is left.
MaxLevel getMaxLevelId(const std::vector<std::string>& unlockedLevelIds);
// Up to `count` ids after the furthest unlocked level, never past the catalogue's end.
std::vector<std::string> getNextLevelIds(const std::vector<std::string>& unlockedLevelIds, int count);

}  // namespace game
