/*
 * Keeps factories and configuration checks by kind name, and a plain list of checks over all
 * placed tiles. Registration fills the three tables; building and level reading then query them
 * without changing them.
 */
#include "blocks/kindRegistry.hpp"

#include <cassert>

namespace game {

void KindRegistry::addFactory(std::string logicFile, Factory factory) {
  // emplace leaves an existing entry alone, so where asserts are compiled out the first factory
  // under a name stays in force.
  [[maybe_unused]] const bool added = factories.emplace(std::move(logicFile), std::move(factory)).second;
  assert(added && "an object kind registered twice");
}

const KindRegistry::Factory* KindRegistry::find(std::string_view logicFile) const {
  const auto found = factories.find(logicFile);
  return found == factories.end() ? nullptr : &found->second;
}

void KindRegistry::addCheck(std::string logicFile, ConfigurationCheck check) {
  // Unlike a factory, a second check under the same name replaces the first.
  checks.insert_or_assign(std::move(logicFile), std::move(check));
}

void KindRegistry::addPlacementCheck(PlacementCheck check) { placementChecks.push_back(std::move(check)); }

std::optional<KindRegistry::Refusal> KindRegistry::check(std::string_view logicFile,
                                                         const nlohmann::json& configuration) const {
  const auto found = checks.find(logicFile);
  // No check means no refusal, even for a name without a factory; has() answers that.
  if (found == checks.end()) return std::nullopt;
  return found->second(configuration);
}

std::optional<KindRegistry::PlacementRefusal> KindRegistry::checkPlacement(const PlacedTiles& tiles) const {
  for (const auto& placementCheck : placementChecks) {
    // Checks run in the order they were added, and the first refusal hides any later ones.
    if (auto refusal = placementCheck(tiles)) return refusal;
  }
  return std::nullopt;
}

}  // namespace game
