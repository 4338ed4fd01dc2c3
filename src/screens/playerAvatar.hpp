// The current player's avatar on the ranking screens, at a size and place in a group. The game
// keeps no players' pictures yet, so it draws a placeholder: a head and shoulders on a round
// badge. The online player's avatars can take this one function over.
#pragma once

#include "engine/display/group.hpp"

namespace game {

engine::Group& showPlayerAvatar(engine::Group& parent, float width, float height, float x, float y);

}  // namespace game
