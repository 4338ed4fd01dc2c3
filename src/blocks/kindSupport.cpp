#include "blocks/kindSupport.hpp"

#include "blocks/blockObject.hpp"
#include "core/context.hpp"
#include "engine/json/values.hpp"
#include "engine/sprite/spriteGroup.hpp"

#include <nlohmann/json.hpp>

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

std::string idOf(const nlohmann::json& configuration) {
  const auto* id = engine::json::find(configuration, "id");
  if (!id) return {};
  return id->is_string() ? id->get<std::string>() : id->dump();
}

bool playSet(engine::DisplayObject* object, std::string_view set) {
  auto* sprite = dynamic_cast<engine::SpriteGroup*>(object);
  if (!sprite) return false;
  sprite->play(set);
  return true;
}

}  // namespace game
