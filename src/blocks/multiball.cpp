/*
 * Turns one ball into two when the block is touched. The contact only marks the block as spent and
 * leaves a request in the runtime configuration; the split itself waits for the "startMultiball"
 * event, and toSplit carries the ball from one step to the other. The block owns the balls it
 * makes and drops them when play ends or the block goes.
 */
#include "blocks/multiball.hpp"

#include "blocks/kindSupport.hpp"
#include "blocks/playPorts.hpp"
#include "blocks/playerController.hpp"
#include "core/context.hpp"
#include "engine/display/group.hpp"
#include "engine/physics/body.hpp"
#include "play/pathWriter.hpp"

namespace game {

namespace {

constexpr float GAP = 20;

void push(BlockObject& ball, engine::Point impulse) {
  if (auto* shown = ball.view()) {
    if (auto* body = engine::Body::of(*shown)) body->applyLinearImpulse(impulse);
  }
}

}  // namespace

// The right place works out as ballX itself, and only the left one is shifted. With ballX 100 and
// radius 12, leftX is 100 - 6 - 20 = 74 and rightX is 100: centres 26 apart, more than two radii,
// so the balls do not overlap. Equal x values send the touching ball left.
SplitPlaces splitPlaces(float ballX, float blockX, float ballRadius) {
  const bool touchingGoesLeft = ballX <= blockX;
  const float leftX = ballX - ballRadius / 2 - GAP;
  return {leftX, leftX + ballRadius / 2 + GAP, touchingGoesLeft};
}

Multiball::Multiball(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : AnimatedBlock(context, conf, parent) {
  listenAsSensor(*this, [this](const engine::Event& e) { onContact(e); });
  context.app.runtime().addListener("startMultiball", *this);
}

Multiball::~Multiball() { dropExtraBalls(); }

void Multiball::onContact(const engine::Event& collision) {
  if (collision.getText("phase") != "began" || disabled) return;
  BlockObject* ball = ballOf(context, collision);
  if (!ball || !ball->view()) return;
  // Set before anything else, so further contacts are ignored until endPlay clears it.
  disabled = true;
  playSet(view(), "blowup");
  requestSound(context, "multiballBlowUp");
  toSplit = ball;
  auto& runtime = context.gameConfiguration.runtimeConfiguration;
  runtime.startMultiball = true;
  runtime.multiballTarget = ball->view();
}

bool Multiball::onOtherEvent(const engine::Event& event) {
  if (event.name == "startMultiball") startMultiball(event);
  return false;
}

void Multiball::startMultiball(const engine::Event&) {
  // Every block hears the split; only the one that was touched answers it.
  auto* ball = dynamic_cast<BlockObject*>(toSplit.get());
  // Cleared before the split, so a repeated event finds nothing to split.
  toSplit = nullptr;
  if (ball) split(*ball);
}

void Multiball::split(BlockObject& touching) {
  auto* shown = view();
  auto* touchingView = touching.view();
  engine::Group* group = shown ? shown->parent() : nullptr;
  auto* touchingBody = touchingView ? engine::Body::of(*touchingView) : nullptr;
  // Leaving before the pause matters: past this point each pause is matched by the start below.
  if (!group || !touchingBody) return;
  context.physics.pause();
  auto& made = *extraBalls.emplace_back(std::make_unique<Ball>(context, *group));
  // Read before the pushes, so both balls set out from the same velocity.
  const engine::Point velocity = touchingBody->linearVelocity();
  context.pathWriter.addPlayer(made);

  const engine::Point at = touchingView->localToContent({0, 0});
  const SplitPlaces places = splitPlaces(at.x, shown->localToContent({0, 0}).x, touching.radius.value_or(Ball::RADIUS));
  BlockObject& left = places.touchingGoesLeft ? touching : static_cast<BlockObject&>(made);
  BlockObject& right = places.touchingGoesLeft ? static_cast<BlockObject&>(made) : touching;
  left.view()->setPosition(places.leftX, at.y);
  right.view()->setPosition(places.rightX, at.y);
  if (auto* sprite = made.sprite()) sprite->play("idle");
  if (auto* body = made.body()) {
    body->setActive(true);
    body->setLinearVelocity(velocity);
  }
  constexpr auto H = static_cast<float>(GameConfiguration::MULTIBALL_HORIZONTAL_FORCE);
  constexpr auto V = static_cast<float>(GameConfiguration::MULTIBALL_VERTICAL_FORCE);
  push(left, {-H, -V});
  push(right, {H, -V});
  context.physics.start();
  if (auto* players = context.playPorts.players) players->addPlayer(made);
}

void Multiball::dropExtraBalls() {
  for (auto& made : extraBalls) {
    // Passing false keeps the ball sheet, which other balls may still be drawn from. Ball::destroy
    // leaves the display in place, so it is removed here before the owning pointer goes.
    made->destroy(false);
    if (auto* shown = made->view()) shown->removeFromParent();
  }
  extraBalls.clear();
}

void Multiball::endPlay() {
  playSet(view(), "idle");
  disabled = false;
  toSplit = nullptr;
  dropExtraBalls();
  AnimatedBlock::endPlay();
}

void Multiball::destroy() {
  if (isDestroyed()) return;
  dropExtraBalls();
  AnimatedBlock::destroy();
}

}  // namespace game
