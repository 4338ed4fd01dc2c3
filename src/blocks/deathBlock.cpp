/*
 * Gives the composite's two contact handlers their effects: a child's contact announces the ball's
 * death to the whole runtime, while the main block's contact plays a sound or turns the block.
 */
#include "blocks/deathBlock.hpp"

#include "blocks/kindSupport.hpp"
#include "core/context.hpp"

namespace game {

DeathBlock::DeathBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent)
    : CompositeBlock(context, configuration, parent) {
  objectType = "DeathBlock";
}

void DeathBlock::onChildCollision(std::size_t, BlockObject& ball) {
  engine::Event event("onBallDie");
  event.set("player", ball);
  context.app.runtime().dispatch(event);
}

void DeathBlock::onSelfCollision(BlockObject&) { requestSound(context, "collisionBlock"); }

RotateBlock::RotateBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent)
    : DeathBlock(context, configuration, parent) {
  objectType = "RotateBlock";
}

void RotateBlock::onSelfCollision(BlockObject&) {
  // Replaces the death block's handler without calling it, so this hit requests no sound.
  if (auto* shown = view()) shown->rotate(TURN_DEG);
}

}  // namespace game
