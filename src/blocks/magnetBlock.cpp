/*
 * Pulls one ball at a time towards the magnet. A contact with the field element sets the target
 * and starts a frame listener; each frame then applies magnetImpulse to the ball's body until the
 * contact ends or the block is reset or destroyed. Teleport events only raise and lower a pause
 * flag, so the listener and the target survive a teleport.
 */
#include "blocks/magnetBlock.hpp"

#include "blocks/kindSupport.hpp"
#include "core/context.hpp"
#include "core/planeGeometry.hpp"
#include "engine/json/values.hpp"
#include "engine/physics/body.hpp"

#include <nlohmann/json.hpp>

namespace game {

namespace {

// Contacts number the body's elements from 1, and the field stands first in magnetBody; the two
// must change together, or the solid square would do the pulling.
constexpr int FIELD_ELEMENT = 1;

engine::BodyDef magnetBody() {
  engine::BodyElement field;
  // The flat side runs through the magnet's centre from -60 to 60, so a ball on the left meets
  // only the square.
  field.shape = {{0, -60}, {50, -44}, {70, 0}, {50, 44}, {0, 60}};
  field.isSensor = true;
  engine::BodyElement block;
  block.shape = {{-18, -18}, {18, -18}, {18, 19}, {-18, 19}};
  block.bounce = 0;
  block.friction = 0;
  return {.type = engine::BodyType::STATIC, .elements = {field, block}, .name = "magnet"};
}

}  // namespace

engine::Point magnetImpulse(engine::Point magnet, engine::Point ball, double force) {
  const double d = distance(magnet, ball);
  // At the centre there is no direction to pull in, and the division below would be by zero.
  if (d <= 0) return {};
  // One division by d makes the offset a unit vector, the other weakens the pull with distance.
  // With force 30 and a ball 10 away the scale is 0.1, and the offset of 10 gives an impulse of 1.
  const double scale = force / 3 / d / d;
  return {static_cast<float>((magnet.x - ball.x) * scale), static_cast<float>((magnet.y - ball.y) * scale)};
}

MagnetBlock::MagnetBlock(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : Block(context, conf, parent), force(engine::json::getNumber(conf, "force", GameConfiguration::MAGNET_FORCE)) {
  objectType = "DeathBlock";
  auto* shown = view();
  if (!shown) return;
  context.physics.addBody(*shown, magnetBody());
  listenToContacts(*this, [this](const engine::Event& e) { onContact(e); });
  context.app.runtime().addListener("onStart", *this);
  context.app.runtime().addListener("teleportEnter", *this);
  context.app.runtime().addListener("teleportExit", *this);
}

void MagnetBlock::onContact(const engine::Event& collision) {
  if (collision.getNumber("selfElement", 0) != FIELD_ELEMENT) return;
  BlockObject* ball = ballOf(context, collision);
  if (!ball) return;
  const std::string phase = collision.getText("phase");
  if (phase == "began") {
    target = ball;
    // A second listener would double the pull each frame, so a new contact while one runs only
    // changes the target.
    if (!frameListener.isValid()) {
      frameListener = context.app.runtime().addListener("enterFrame", ownerId(), [this](const engine::Event&) {
        enterFrame();
        return false;
      });
    }
  } else if (phase == "ended") {
    stopPull();
  }
}

void MagnetBlock::enterFrame() {
  auto* ball = dynamic_cast<BlockObject*>(target.get());
  auto* shown = view();
  if (paused || !ball || !ball->view() || !shown) return;
  auto* body = engine::Body::of(*ball->view());
  if (!body) return;
  body->applyLinearImpulse(
      magnetImpulse(shown->localToContent({0, 0}), ball->view()->localToContent({0, 0}), force));
}

void MagnetBlock::stopPull() {
  if (frameListener.isValid()) context.app.runtime().removeListener(frameListener);
  frameListener = {};
  target = nullptr;
}

void MagnetBlock::onStart() { paused = false; }

void MagnetBlock::endPlay() {
  if (target.get()) {
    stopPull();
    paused = false;
  }
  Block::endPlay();
}

bool MagnetBlock::onOtherEvent(const engine::Event& event) {
  if (event.name == "teleportEnter") paused = true;
  if (event.name == "teleportExit") paused = false;
  return false;
}

void MagnetBlock::destroy() {
  if (isDestroyed()) return;
  // The pull ends while the block is still whole, before the base class takes it down.
  stopPull();
  Block::destroy();
}

}  // namespace game
