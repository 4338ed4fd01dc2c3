/*
 * Wraps a configured display object as a block, registers it for "endPlay", and clears its clicked
 * image before the base class destroys the rest.
 */
#include "play/levelFurniture.hpp"

#include "core/context.hpp"

namespace game {

LevelFurniture::LevelFurniture(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : BlockObject(context) {
  attach(context.tools.loadConfiguration(conf, parent));
  // Only the address is kept, so conf must outlive this object.
  configuration = &conf;
  context.app.runtime().addListener("endPlay", *this);
}

void LevelFurniture::destroy() {
  if (auto* shown = view()) {
    // The image is found through the view, so this comes before BlockObject::destroy.
    if (auto* record = context.tools.configured(*shown); record && record->clickedImage) {
      record->clickedImage->removeFromParent();
    }
  }
  BlockObject::destroy();
}

}  // namespace game
