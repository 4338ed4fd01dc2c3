// Pieces the world and level selections share: the glyphs of their counters, their back
// button, and the removal of a pressed-picture button with its picture.
#pragma once

#include "core/font.hpp"
#include "core/tools.hpp"

#include <nlohmann/json_fwd.hpp>

namespace game {

// "worlds/common/font_level_selection.png": digits then "/", square glyphs on a 6 by 2 grid.
FontConfiguration selectionFont(float glyphSize, float step, bool rightAlign);

// The back button at the bottom left, with its pressed picture and button sound.
const nlohmann::json& selectionBackButton();

// Ends the button's tap handling and removes it and its pressed picture.
void destroyButton(Tools& tools, engine::DisplayObject& button);

}  // namespace game
