/*
 * Supplies the counter font, the back button description and the button removal that the selection
 * screens have in common.
 */
#include "screens/selectionParts.hpp"

#include <nlohmann/json.hpp>

namespace game {

FontConfiguration selectionFont(float glyphSize, float step, bool rightAlign) {
  FontConfiguration font;
  font.fontName = "worlds/common/font_level_selection.png";
  font.fontWidth = glyphSize;
  font.fontHeight = glyphSize;
  // The sheet size follows from the glyph size: glyphs of 20 give a sheet of 120 by 40, whose 12
  // cells hold the 11 characters.
  font.width = glyphSize * 6;
  font.height = glyphSize * 2;
  font.charOrder = "0123456789/";
  font.fontSpace = step;
  if (rightAlign) {
    font.rightAlign = true;
  } else {
    font.centerAlign = true;
  }
  return font;
}

const nlohmann::json& selectionBackButton() {
  // Built on the first call and kept for the run, so the returned reference stays valid.
  static const nlohmann::json BUTTON = {{"img", "worlds/common/bt_back_off.png"},
                                        {"clickedImage", "worlds/common/bt_back_on.png"},
                                        {"width", 79}, {"height", 82}, {"x", 45}, {"y", 440},
                                        {"sound", "UIbuttonPushed"}};
  return BUTTON;
}

void destroyButton(Tools& tools, engine::DisplayObject& button) {
  // The record is looked up while the button still exists, as it is the way to the pressed
  // picture; a button without one is simply destroyed.
  if (const ConfiguredObject* record = tools.configured(button); record && record->clickedImage) {
    record->clickedImage->removeFromParent();
  }
  tools.destroyObject(button);
}

}  // namespace game
