// The current player's avatar on the ranking screens, a square of a size at a place in a group:
// a badge with a head and shoulders, which the player's picture replaces once fetched.
#pragma once

#include "engine/display/group.hpp"

namespace game {

class Player;

// Without an online player the badge stays.
void showPlayerAvatar(engine::Group& parent, Player* player, float size, float x, float y);

}  // namespace game
