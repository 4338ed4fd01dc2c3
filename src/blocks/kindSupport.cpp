/*
 * Helpers shared by the object kinds: they turn contact events into level objects or balls, tie
 * contact listeners to the object that owns them, and send sounds over the bus. listenAsSensor
 * builds on listenToContacts, and ballOf on otherOf. WorldHold remembers whether its object is the
 * one that paused the physics world.
 */
#include "blocks/kindSupport.hpp"

#include "blocks/blockObject.hpp"
#include "core/context.hpp"
#include "engine/json/values.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/physics.hpp"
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
  // dump() writes a number as its digits, so the id 7 and the id "7" both give "7" and compare
  // equal.
  return id->is_string() ? id->get<std::string>() : id->dump();
}

bool playSet(engine::DisplayObject* object, std::string_view set) {
  auto* sprite = dynamic_cast<engine::SpriteGroup*>(object);
  if (!sprite) return false;
  sprite->play(set);
  return true;
}

void listenToContacts(BlockObject& object, std::function<void(const engine::Event&)> onContact) {
  auto* shown = object.view();
  if (!shown) return;
  shown->events().addListener("collision", object.ownerId(), [onContact = std::move(onContact)](const engine::Event& e) {
    onContact(e);
    return false;
  });
}

void listenAsSensor(BlockObject& object, std::function<void(const engine::Event&)> onContact) {
  auto* shown = object.view();
  if (!shown) return;
  // The body must be added before this call; without one the contacts are still listened to, but
  // nothing becomes a sensor.
  if (auto* body = engine::Body::of(*shown)) body->setSensor(true);
  listenToContacts(object, std::move(onContact));
}

void WorldHold::hold(engine::Physics& physics) {
  held = true;
  physics.pause();
}

void WorldHold::release(engine::Physics& physics) {
  // Only the current holder restarts the world: after hold() and handOver(), or on a second
  // release(), the call does nothing.
  if (!held) return;
  held = false;
  // A world already gone (the level is being left) is not started again.
  if (physics.isStarted()) physics.start();
}

}  // namespace game
