/*
 * Turns ball contacts on the button's child parts into one press per try. The activated flag links
 * the two ends: onChildCollision() sets it, moves the cap and announces the press, and endPlay()
 * undoes all three.
 */
#include "blocks/buttonBlock.hpp"

#include "blocks/kindSupport.hpp"
#include "core/context.hpp"
#include "engine/json/values.hpp"

#include <nlohmann/json.hpp>

namespace game {

namespace json = engine::json;

ButtonBlock::ButtonBlock(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : CompositeBlock(context, conf, parent), id(idOf(conf)) {
  objectType = "ButtonBlock";
  if (const auto* cap = child(0); cap && mainBlock() && mainBlock()->view()) {
    // The cap travels a fifth of its distance to the main block: 50 apart gives a dx of 10.
    dx = (mainBlock()->view()->x() - cap->x()) / 5;
    dy = (mainBlock()->view()->y() - cap->y()) / 5;
  }
  context.app.runtime().addListener("endPlay", *this);
}

void ButtonBlock::animateButton(bool pressed) {
  auto& transitions = context.app.transitions();
  transitions.cancel(transition);
  auto* cap = child(0);
  if (!cap) return;
  const float sign = pressed ? 1.f : -1.f;
  transition = transitions.to(*cap, {.to = {{engine::Property::X, cap->x() + sign * dx},
                                            {engine::Property::Y, cap->y() + sign * dy}},
                                     .timeMs = CAP_TIME_MS});
}

void ButtonBlock::announce(const char* name) {
  if (id.empty()) return;
  engine::Event event(name);
  event.set("id", id).set("target", *this);
  context.app.runtime().dispatch(event);
}

void ButtonBlock::onChildCollision(std::size_t, BlockObject&) {
  if (auto* main = mainBlock()) playSet(main->view(), "activated");
  requestSound(context, "buttonPushed");
  // A repeated contact has replayed the set and the sound by now; stopping here keeps the cap from
  // moving in further.
  if (activated) return;
  activated = true;
  animateButton(true);
  announce("buttonActivated");
}

void ButtonBlock::onSelfCollision(BlockObject&) { requestSound(context, "collisionBlock"); }

void ButtonBlock::endPlay() {
  if (auto* main = mainBlock(); main && configuration) {
    playSet(main->view(), json::getString(*configuration, "idleAnimationName", ""));
  }
  // The idle set returns even on an unpressed button, but moving a cap that was never pushed would
  // shift it out by dx and dy.
  if (!activated) return;
  activated = false;
  animateButton(false);
  announce("buttonReset");
}

}  // namespace game
