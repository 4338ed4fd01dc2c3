/*
 * Switches a block's lasers off and on when a button with the same id is activated or reset. Each
 * switch changes three things together: the children's visibility, the physics bodies and the main
 * block's animation. While the lasers are on and `kills` is set, a ball touching one is reported
 * on the bus as dead.
 */
#include "triggerables/linkedBlock.hpp"

#include "blocks/kindSupport.hpp"
#include "core/context.hpp"
#include "engine/json/values.hpp"

#include <nlohmann/json.hpp>

namespace game {

namespace json = engine::json;

LinkedBlock::LinkedBlock(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : CompositeBlock(context, conf, parent), id(idOf(conf)), kills(json::getBool(conf, "kills", false)) {
  // A block without an id does not listen to buttons, so only direct calls to activate() and
  // reset() switch it.
  if (!id.empty()) {
    context.app.runtime().addListener("buttonActivated", *this);
    context.app.runtime().addListener("buttonReset", *this);
  }
}

void LinkedBlock::activate() {
  activated = true;
  for (std::size_t i = 0; i < childCount(); ++i) {
    if (auto* laser = child(i)) laser->setVisible(false);
  }
  removeChildBodies();
  if (auto* main = mainBlock()) playSet(main->view(), "activated");
}

void LinkedBlock::reset() {
  activated = false;
  for (std::size_t i = 0; i < childCount(); ++i) {
    if (auto* laser = child(i)) laser->setVisible(true);
  }
  resetBodies();
  if (auto* main = mainBlock(); main && configuration) {
    playSet(main->view(), json::getString(*configuration, "idleAnimationName", ""));
  }
}

bool LinkedBlock::onOtherEvent(const engine::Event& event) {
  // All linked blocks hear the same two events; the id picks the one addressed.
  if (event.getText("id") != id) return false;
  if (event.name == "buttonActivated") activate();
  if (event.name == "buttonReset") reset();
  return false;
}

void LinkedBlock::onChildCollision(std::size_t, BlockObject& ball) {
  // The activated test also covers a contact reported after the switch.
  if (!kills || activated) return;
  engine::Event event("onBallDie");
  event.set("player", ball);
  context.app.runtime().dispatch(event);
}

}  // namespace game
