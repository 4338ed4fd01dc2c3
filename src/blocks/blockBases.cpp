/*
 * Builds level objects from their JSON configuration and decides what they show when the level
 * appears. The constructors set up BlockObject with the context first, then hand the configuration
 * to one of its two builders; Block picks the builder by whether a sprite sheet is named. Showing
 * comes later and works on the view and configuration held by the base.
 */
#include "blocks/blockBases.hpp"

#include "core/context.hpp"
#include "engine/json/values.hpp"
#include "engine/sprite/spriteGroup.hpp"

#include <nlohmann/json.hpp>

namespace game {

namespace json = engine::json;

BaseBlock::BaseBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent,
                     ConstructionFlags flags)
    : BlockObject(context) {
  buildAsBaseBlock(configuration, parent, flags);
}

AnimatedBlock::AnimatedBlock(Context& context, const nlohmann::json& configuration,
                             engine::Group* parent, ConstructionFlags flags)
    : BlockObject(context) {
  buildAsAnimatedBlock(configuration, parent, flags);
}

void AnimatedBlock::showBlock() { showWithIdleAnimation(); }

Block::Block(Context& context, const nlohmann::json& configuration, engine::Group* parent,
             ConstructionFlags flags)
    : BlockObject(context), animated(json::has(configuration, "spriteSheetName")) {
  if (animated) {
    buildAsAnimatedBlock(configuration, parent, flags);
  } else {
    buildAsBaseBlock(configuration, parent, flags);
  }
}

// An appear animation wins over an idle one, which is then not started here. With neither name, or
// with a view that is no sprite, nothing changes.
void Block::showBlock() {
  auto* sprite = dynamic_cast<engine::SpriteGroup*>(view());
  if (!sprite || !configuration) return;
  const std::string appear = json::getString(*configuration, "appearAnimationName", "");
  if (!appear.empty()) {
    // The sprite may be gone when the 500 ms are over, so the timer holds a Ref and checks it
    // instead of keeping a raw pointer.
    const engine::Ref<engine::SpriteGroup> target(sprite);
    context.app.timers().performWithDelay(ownerId(), APPEAR_DELAY_MS, [target, appear] {
      if (auto* shown = target.get()) {
        shown->setVisible(true);
        shown->play(appear);
      }
    });
    return;
  }
  const std::string idle = json::getString(*configuration, "idleAnimationName", "");
  if (idle.empty()) return;
  sprite->setVisible(true);
  sprite->play(idle);
}

}  // namespace game
