#include "blocks/endBlock.hpp"

#include "core/context.hpp"

namespace game {

EndBlock::EndBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent)
    : AnimatedBlock(context, configuration, parent) {
  // Owned by the block: destroy() ends it with the block's other registrations.
  view()->events().addListener("collision", ownerId(), [&context](const engine::Event&) {
    context.app.runtime().dispatch(engine::Event("levelEnded"));
    return false;
  });
}

}  // namespace game
