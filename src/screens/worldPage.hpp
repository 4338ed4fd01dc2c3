// One world's page of the world selection: its picture and title, open or locked; a locked page
// shows the stars it needs, an open one the badge once all its stars are earned. Positions are
// relative to the board's origin.
#pragma once

#include "core/databaseHelper.hpp"
#include "core/font.hpp"
#include "core/tools.hpp"
#include "play/worldDefinition.hpp"

#include <map>
#include <optional>
#include <string>

namespace game {

// The world counts as locked without an entry in the states, or with one that is locked.
bool isWorldLocked(const std::map<std::string, WorldState>& worldStates, const std::string& id);

// The page, a new group in `parent`; no star count: no badge.
engine::Group& loadWorldPage(Tools& tools, FontCache& fonts, const WorldDefinition& definition,
                             const std::map<std::string, WorldState>& worldStates,
                             std::optional<double> nbStars, engine::Group& parent);

}  // namespace game
