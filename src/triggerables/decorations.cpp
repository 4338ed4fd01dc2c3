/*
 * Attaches configured pictures to blocks driven by runtime events: a start plays the eyes and
 * shows the button picture, the end of play hides that picture, and a laser hit runs a short
 * series of alpha changes on timers.
 */
#include "triggerables/decorations.hpp"

#include "blocks/kindSupport.hpp"
#include "blocks/playPorts.hpp"
#include "core/context.hpp"

namespace game {

Eyes::Eyes(Context& context, const nlohmann::json& conf, engine::Group* parent) : BlockObject(context) {
  attach(context.tools.loadSpriteWithConfiguration(conf, parent));
  // Only the address is kept, so the caller's JSON has to outlive the block.
  configuration = &conf;
  context.app.runtime().addListener("onStart", *this);
}

void Eyes::onStart() { playSet(view(), "gods_eyes_launcher"); }

ButtonHandler::ButtonHandler(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : BlockObject(context) {
  auto& image = context.tools.loadObjectWithConfiguration(conf, parent);
  attach(image);
  configuration = &conf;
  // The picture moves to the content position of the launch drawable's origin; without a level or
  // that drawable it stays where it was loaded.
  if (const auto* launch = context.playPorts.level ? context.playPorts.level->getDrawableById("launch") : nullptr) {
    const engine::Point at = launch->localToContent({0, 0});
    image.setPosition(at.x, at.y);
  }
  image.setVisible(false);
  context.app.runtime().addListener("onStart", *this);
  context.app.runtime().addListener("endPlay", *this);
}

void ButtonHandler::onStart() {
  if (auto* shown = view()) {
    shown->setVisible(true);
    // Raised at each start, so that siblings added meanwhile do not cover it.
    shown->toFront();
  }
}

void ButtonHandler::endPlay() {
  if (auto* shown = view()) shown->setVisible(false);
  if (auto* launch = context.playPorts.level ? context.playPorts.level->getDrawableById("launch") : nullptr) {
    context.tools.resetState(*launch);
  }
}

BackgroundFlicker::BackgroundFlicker(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : BlockObject(context) {
  auto& image = context.tools.loadObjectWithConfiguration(conf, parent);
  attach(image);
  configuration = &conf;
  image.setAlpha(0);
  context.app.runtime().addListener("laserHit", *this);
}

bool BackgroundFlicker::onOtherEvent(const engine::Event& event) {
  if (event.name != "laserHit") return false;
  auto* shown = view();
  if (!shown) return false;
  // The timers hold a Ref and test it when they run, because the picture may be gone by then.
  const engine::Ref<engine::DisplayObject> image(shown);
  const auto alphaAt = [this, image](double delayMs, float alpha) {
    context.app.timers().performWithDelay(ownerId(), delayMs, [image, alpha] {
      if (auto* target = image.get()) target->setAlpha(alpha);
    });
  };
  // Visible from 0 to 50 ms, hidden until 70, visible until 120, then hidden again.
  shown->setAlpha(1);
  alphaAt(FLASH_MS, 0);
  alphaAt(FLASH_MS + GAP_MS, 1);
  alphaAt(FLASH_MS + GAP_MS + FLASH_MS, 0);
  return false;
}

}  // namespace game
