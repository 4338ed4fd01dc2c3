#include "blocks/kindSupport.hpp"

#include "blocks/blockObject.hpp"
#include "core/context.hpp"
#include "engine/sprite/spriteGroup.hpp"

namespace game {

void requestSound(Context& context, std::string_view sound) {
  engine::Event event("playSound");
  event.set("sound", std::string(sound));
  context.app.runtime().dispatch(event);
}

BlockObject* otherOf(Context& context, const engine::Event& collision) {
  return BlockObject::of(context, collision.getObjectAs<engine::DisplayObject>("other"));
}

BlockObject* ballOf(Context& context, const engine::Event& collision) {
  BlockObject* other = otherOf(context, collision);
  return other && other->isBall() ? other : nullptr;
}

bool playSet(engine::DisplayObject* object, std::string_view set) {
  auto* sprite = dynamic_cast<engine::SpriteGroup*>(object);
  if (!sprite) return false;
  sprite->play(set);
  return true;
}

}  // namespace game
