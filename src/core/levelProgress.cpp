/*
 * Scans the unlocked ids for the greatest pair of world and level, then steps forward from that
 * pair one id at a time, each result being the starting point of the next step.
 */
#include "core/levelProgress.hpp"

#include "core/levelIds.hpp"

namespace game {

MaxLevel getMaxLevelId(const std::vector<std::string>& unlockedLevelIds) {
  MaxLevel best;
  for (const auto& id : unlockedLevelIds) {
    if (!isCatalogueLevelId(id)) continue;
    const int world = *getWorldNumber(id);
    const int level = *getLevelNumber(id, world);
    // Levels compare only within one world: after "1-20", "2-3" wins, and a later "2-1" changes
    // nothing.
    if (world > best.world || (world == best.world && level > best.level)) {
      best.world = world;
      best.level = level;
    }
  }
  best.levelId = makeLevelId(best.world, best.level);
  return best;
}

std::vector<std::string> getNextLevelIds(const std::vector<std::string>& unlockedLevelIds, int count) {
  std::vector<std::string> ids;
  const MaxLevel start = getMaxLevelId(unlockedLevelIds);
  std::string current = start.levelId;
  int world = start.world;
  for (int i = 0; i < count; ++i) {
    const auto next = getNextLevelId(world, current);
    if (!next) break;
    world = next->world;
    current = next->levelId;
    ids.push_back(current);
  }
  return ids;
}

}  // namespace game
