/*
 * Builds a world's page as one group, choosing between two sets of pictures by the world's lock
 * state. The states are passed in rather than read here, so after an unlock the caller must fetch
 * them again before asking for the open page.
 */
#include "screens/worldPage.hpp"

#include "screens/selectionParts.hpp"

#include <nlohmann/json.hpp>

namespace game {
namespace {

const nlohmann::json& bigStar() {
  // Static, because objects built from a configuration keep pointing into it; a local one would be
  // gone when this returns.
  static const nlohmann::json STAR = {
      {"img", "worlds/common/big_star_scoring.png"}, {"width", 34}, {"height", 36}, {"x", 160}, {"y", 21}};
  return STAR;
}

const nlohmann::json& badge() {
  static const nlohmann::json BADGE = {
      {"img", "worlds/common/badge.png"}, {"width", 84}, {"height", 118}, {"x", 230}, {"y", -55}};
  return BADGE;
}

}  // namespace

bool isWorldLocked(const std::map<std::string, WorldState>& worldStates, const std::string& id) {
  const auto found = worldStates.find(id);
  // Tested in this order so that an unknown world never dereferences the end of the map.
  return found == worldStates.end() || found->second.isLocked;
}

engine::Group& loadWorldPage(Tools& tools, FontCache& fonts, const WorldDefinition& definition,
                             const std::map<std::string, WorldState>& worldStates,
                             std::optional<double> nbStars, engine::Group& parent) {
  auto& page = parent.emplace<engine::Group>();
  if (isWorldLocked(worldStates, definition.id)) {
    tools.loadObjectWithConfiguration(definition.imgLocked, &page);
    tools.loadObjectWithConfiguration(definition.titleLocked, &page);
    fonts.newFont(selectionFont(25, 14, false))->write(page, definition.requiredStar, 160, -6);
    tools.loadObjectWithConfiguration(bigStar(), &page);
    return page;
  }
  tools.loadObjectWithConfiguration(definition.imgUnlocked, &page);
  tools.loadObjectWithConfiguration(definition.titleUnlocked, &page);
  // The match is exact: with a total of 75, a count of 74 gives no badge and 75 does.
  if (nbStars && static_cast<double>(definition.totalStars) == *nbStars) {
    tools.loadObjectWithConfiguration(badge(), &page);
  }
  return page;
}

}  // namespace game
