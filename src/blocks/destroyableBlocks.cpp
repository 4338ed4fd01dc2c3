/*
 * Implements two blocks that vanish from the physics under the ball's hits and come back on a
 * reset. Both follow one scheme: a flag set at the decisive contact shuts out further ones, the
 * body is switched off later by a deferred call, and endPlay cancels that call before it restores
 * the flag and the body. DestroyableBlock counts hits until its life is used up, while BombBlock
 * goes at the first.
 */
#include "blocks/destroyableBlocks.hpp"

#include "blocks/kindSupport.hpp"
#include "core/context.hpp"
#include "engine/json/values.hpp"
#include "engine/physics/body.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace game {

namespace json = engine::json;

namespace {

void switchBody(engine::DisplayObject* object, bool on) {
  if (!object) return;
  if (auto* body = engine::Body::of(*object)) body->setActive(on);
}

}  // namespace

std::optional<int> DestroyableBlock::lifeOf(const nlohmann::json& conf) {
  const auto* value = json::find(conf, "life");
  if (!value) return DEFAULT_LIFE;
  if (!value->is_number()) return std::nullopt;
  const double number = value->get<double>();
  // The range is checked before the cast, so the value fits an int: 3 passes, while 2.5, 0 and
  // 2000000 give no value and the constructor falls back to the default.
  if (!std::isfinite(number) || number != std::floor(number) || number < 1 || number > 1e6) return std::nullopt;
  return static_cast<int>(number);
}

DestroyableBlock::DestroyableBlock(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : Block(context, conf, parent), life(lifeOf(conf).value_or(DEFAULT_LIFE)) {
  listenToContacts(*this, [this](const engine::Event& e) { onContact(e); });
}

void DestroyableBlock::onContact(const engine::Event& collision) {
  // Hits count when the contact ends, so the ball has already bounced off when the last one breaks
  // the block.
  if (broken || collision.getText("phase") != "ended" || !ballOf(context, collision)) return;
  if (nbHit + 1 < life) {
    ++nbHit;
    // With a life of 3, the first hit plays set "3" and sound "countBlock2", the second set "2"
    // and "countBlock1", and the third breaks the block with set "1".
    playSet(view(), std::to_string(life - nbHit + 1));
    requestSound(context, "countBlock" + std::to_string(life - nbHit));
    return;
  }
  broken = true;
  playSet(view(), "1");
  requestSound(context, "countBlockBoom");
  // Out of the contact callback, as every body switch.
  breakTimer = context.app.timers().performWithDelay(ownerId(), BREAK_DELAY_MS, [this] { setBodyActive(false); });
}

void DestroyableBlock::setBodyActive(bool on) { switchBody(view(), on); }

void DestroyableBlock::endPlay() {
  // A break still waiting would otherwise switch the body off again after the reset.
  context.app.timers().cancel(breakTimer);
  breakTimer = {};
  nbHit = 0;
  broken = false;
  setBodyActive(true);
  auto* sprite = dynamic_cast<engine::SpriteGroup*>(view());
  if (!sprite || !configuration) return;
  sprite->pause();
  const std::string idle = json::getString(*configuration, "idleAnimationName", "");
  if (!idle.empty()) sprite->play(idle);
}

BombBlock::BombBlock(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : BaseBlock(context, conf, parent) {
  if (auto* factory = context.spriteLoader.findSpriteFact(EXPLODE_SHEET)) {
    // The explosion belongs to the scenes and not to the bomb, so it stays visible when the bomb
    // is hidden, and destroy has to remove it separately. Without the sheet the bomb works with no
    // explosion.
    auto& sprite = context.app.stage().scenes().add(factory->newSpriteGroup());
    sprite.setVisible(false);
    explosion = sprite;
  }
  listenToContacts(*this, [this](const engine::Event& e) { onContact(e); });
}

void BombBlock::onContact(const engine::Event& collision) {
  auto* shown = view();
  if (exploded || !shown || collision.getText("phase") != "began" || !ballOf(context, collision)) return;
  exploded = true;
  shown->setVisible(false);
  if (auto* sprite = explosion.get()) {
    // The sprite has a different parent, so the bomb's centre is converted to content coordinates.
    const engine::Point at = shown->localToContent({0, 0});
    sprite->setPosition(at.x, at.y);
    sprite->setVisible(true);
    sprite->play("explode");
  }
  bodyOff = context.postponnedEvent.addEvent(ownerId(), [this] { setBodyActive(false); }, 1);
}

void BombBlock::setBodyActive(bool on) { switchBody(view(), on); }

void BombBlock::endPlay() {
  context.postponnedEvent.removeEvent(bodyOff);
  bodyOff = {};
  exploded = false;
  if (auto* shown = view()) shown->setVisible(true);
  if (auto* sprite = explosion.get()) sprite->setVisible(false);
  setBodyActive(true);
}

void BombBlock::destroy() {
  if (isDestroyed()) return;
  if (auto* sprite = explosion.get()) sprite->removeFromParent();
  explosion = {};
  BaseBlock::destroy();
}

}  // namespace game
