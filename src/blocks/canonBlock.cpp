/*
 * Runs a catch-and-shoot cycle driven in turn by a contact, a timer and sprite frames. onContact
 * holds the world and starts the timer, catchBall centres the ball and starts the "fire" set, and
 * onSprite waits for the shot frame to call shoot, which releases the world before it pushes the
 * ball. The world hold doubles as the state of the cycle: while it lasts new contacts are ignored,
 * and without it the animation shoots nothing.
 */
#include "blocks/canonBlock.hpp"

#include "blocks/kindSupport.hpp"
#include "core/context.hpp"
#include "core/planeGeometry.hpp"
#include "engine/physics/body.hpp"
#include "engine/sprite/spriteGroup.hpp"

#include <cmath>

namespace game {

engine::Point canonImpulse(double rotationDeg) {
  // Solutions store turns far beyond one revolution; reduced first, the float keeps its precision.
  const auto turn = static_cast<float>(std::fmod(rotationDeg, 360.0));
  // A rotation of 750 degrees is reduced to 30; one of 90 turns {0.2, 0} into about {0, 0.2},
  // straight down.
  const Point turned = rotateVector({static_cast<float>(CanonBlock::SHOT_IMPULSE), 0}, turn);
  return {turned.x, turned.y};
}

CanonBlock::CanonBlock(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : Block(context, conf, parent) {
  objectType = "CanonBlock";
  listenAsSensor(*this, [this](const engine::Event& e) { onContact(e); });
  auto* shown = view();
  if (!shown) return;
  shown->events().addListener("sprite", ownerId(), [this](const engine::Event& e) {
    onSprite(e);
    return false;
  });
}

void CanonBlock::onContact(const engine::Event& collision) {
  if (collision.getText("phase") != "began" || world.isHeld()) return;
  BlockObject* ball = ballOf(context, collision);
  auto* shown = view();
  if (!ball || !shown) return;
  shown->toFront();
  world.hold(context.physics);
  context.app.runtime().dispatch(engine::Event("enterCanon").set("target", *this));
  target = ball;
  shouldFire = false;
  catchTimer = context.app.timers().performWithDelay(ownerId(), CATCH_DELAY_MS, [this] { catchBall(); });
}

void CanonBlock::catchBall() {
  auto* ball = dynamic_cast<BlockObject*>(target.get());
  auto* shown = view();
  if (!ball || !ball->view() || !shown) return;
  if (auto* body = engine::Body::of(*ball->view())) body->setLinearVelocity({0, 0});
  const engine::Point centre = shown->localToContent({0, 0});
  ball->view()->setPosition(centre.x, centre.y);
  fire();
}

void CanonBlock::fire() {
  playSet(view(), "fire");
  requestSound(context, "canonFire");
  shouldFire = true;
}

void CanonBlock::onSprite(const engine::Event& frame) {
  auto* sprite = dynamic_cast<engine::SpriteGroup*>(view());
  if (!shouldFire || !sprite) return;
  if (frame.getText("phase") == "end") {
    shouldFire = false;
    sprite->play("idle");
    return;
  }
  // fire() can also be called with no ball caught; the hold check then lets the set play without a
  // shot.
  if (world.isHeld() && sprite->sequence() == "fire" && sprite->currentFrame() == SHOT_FRAME) shoot();
}

void CanonBlock::shoot() {
  world.release(context.physics);
  auto* ball = dynamic_cast<BlockObject*>(target.get());
  auto* shown = view();
  if (ball && ball->view() && shown) {
    if (auto* body = engine::Body::of(*ball->view())) body->applyLinearImpulse(canonImpulse(shown->rotation()));
  }
  // Sent even when the ball has gone, because a red orb's countdown paused by "enterCanon" resumes
  // on this event.
  context.app.runtime().dispatch(engine::Event("exitCanon").set("target", *this));
}

void CanonBlock::endPlay() {
  // A catch still waiting on its timer would otherwise fire the canon after the reset.
  context.app.timers().cancel(catchTimer);
  world.release(context.physics);
  shouldFire = false;
  playSet(view(), "idle");
  target = nullptr;
}

void CanonBlock::destroy() {
  if (isDestroyed()) return;
  world.release(context.physics);
  target = nullptr;
  Block::destroy();
}

}  // namespace game
