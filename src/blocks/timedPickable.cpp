/*
 * Turns frames into steps of a countdown while a try runs. onStart hooks a frame listener that
 * calls incermentDots every framesPerDot frames, and the last dot hides the orb and switches its
 * body off. A pick, the last dot, endPlay and destroy all unhook the listener through
 * stopCountdown, and endPlay also resets the counts for the next onStart.
 */
#include "blocks/timedPickable.hpp"

#include "core/context.hpp"
#include "engine/json/values.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace game {

namespace json = engine::json;

// nbDots is the number of steps left at launch: 5 gives startDot 13 - 5 = 8, and the default gives
// 0. Values outside 0 to 13 are clamped.
TimedPickable::TimedPickable(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : OrbWrapper(context, conf, parent),
      sheetName(json::getString(conf, "timerAnimationName", "")),
      startDot(LAST_DOT - std::clamp(static_cast<int>(json::getInt(conf, "nbDots", LAST_DOT)), 0, LAST_DOT)),
      shownDot(startDot),
      framesPerDot(static_cast<int>(json::getInt(conf, "nbFrame", 1))) {
  if (auto* shown = group(); shown && !sheetName.empty()) {
    auto& sprite = shown->add(context.spriteLoader.getSpriteFact(sheetName).newSpriteGroup());
    sprite.setPosition(-1, -1);
    // A startDot of 0 shows frame 1, which the first step then shows again.
    sprite.showFrame(std::max(startDot, 1));
    timerAnimation = sprite;
  }
  context.app.runtime().addListener("endPlay", *this);
}

void TimedPickable::onStart() {
  OrbWrapper::onStart();
  // A second start without an endPlay between would otherwise count each frame twice.
  stopCountdown();
  frameListener = context.app.runtime().addListener("enterFrame", ownerId(), [this](const engine::Event&) {
    // A framesPerDot of 0 or less is never met, so the orb then stays.
    if (++frames == framesPerDot) incermentDots();
    return false;
  });
}

void TimedPickable::incermentDots() {
  ++shownDot;
  frames = 0;
  if (auto* sprite = timerAnimation.get()) sprite->showFrame(shownDot);
  if (shownDot < LAST_DOT) return;
  setBodyActive(false);
  if (auto* shown = view()) shown->setVisible(false);
  stopCountdown();
}

void TimedPickable::picked() {
  if (auto* sprite = timerAnimation.get()) sprite->setVisible(false);
  stopCountdown();
}

void TimedPickable::stopCountdown() {
  if (frameListener.isValid()) context.app.runtime().removeListener(frameListener);
  frameListener = {};
}

void TimedPickable::endPlay() {
  stopCountdown();
  shownDot = startDot;
  frames = 0;
  if (auto* sprite = timerAnimation.get()) {
    sprite->showFrame(std::max(startDot, 1));
    sprite->setVisible(true);
  }
  if (auto* shown = view()) shown->setVisible(true);
  setBodyActive(true);
}

// Does not touch the dot count or restart the listener; the countdown resumes from onStart.
void TimedPickable::respawn() {
  OrbWrapper::respawn();
  if (auto* sprite = timerAnimation.get()) sprite->setVisible(true);
  setBodyActive(true);
}

void TimedPickable::destroy() {
  if (isDestroyed()) return;
  stopCountdown();
  if (auto* sprite = timerAnimation.get()) sprite->removeFromParent();
  if (!sheetName.empty()) context.spriteLoader.disposeSpriteFact(sheetName);
  OrbWrapper::destroy();
}

}  // namespace game
