/*
 * Judges how well a ball crosses an orb and shows the result. A contact starts a per-frame test,
 * which ends in a pick; the pick announces itself on the runtime bus and on the orb, then hides
 * the orb behind a blow-up. A wrapped orb registers no contact or start listener of its own: its
 * wrapper passes contacts in and is then the object measured and named in the event. The text and
 * blow-up sprites live on the stage, apart from the orb, and have to be removed separately.
 */
#include "blocks/pickable.hpp"

#include "blocks/kindSupport.hpp"
#include "blocks/playPorts.hpp"
#include "core/context.hpp"
#include "core/planeGeometry.hpp"
#include "effects/lightning.hpp"
#include "engine/physics/body.hpp"

#include <algorithm>

namespace game {

namespace {

constexpr std::string_view TEXTS_SHEET = "sprites.pick_texts";
constexpr std::string_view BLOWUP_SHEET = "sprites.orb_blowup";

engine::SpriteGroup& stageSprite(Context& context, std::string_view sheet) {
  auto& sprite = context.app.stage().scenes().add(context.spriteLoader.getSpriteFact(sheet).newSpriteGroup());
  sprite.setVisible(false);
  return sprite;
}

void setBodyActive(engine::DisplayObject* object, bool on) {
  if (!object) return;
  if (auto* body = engine::Body::of(*object)) body->setActive(on);
}

}  // namespace

engine::Point centreOf(const engine::DisplayObject& object) { return object.localToContent({0, 0}); }

Pickable::Pickable(Context& context, const nlohmann::json& conf, engine::Group* parent, bool wrapped)
    : AnimatedBlock(context, conf, parent, ConstructionFlags{.noBody = wrapped, .noPosition = wrapped}),
      wrapped(wrapped) {
  texts = stageSprite(context, TEXTS_SHEET);
  blowup = stageSprite(context, BLOWUP_SHEET);
  auto* shown = view();
  if (!shown) return;
  if (!wrapped) {
    // A sensor reports contacts without deflecting the ball, which can therefore go on to reach
    // the inner circle.
    if (auto* body = engine::Body::of(*shown)) body->setSensor(true);
    shown->events().addListener("collision", ownerId(), [this](const engine::Event& e) {
      collision(e, *this);
      return false;
    });
    context.app.runtime().addListener("onStart", *this);
  }
}

void Pickable::collision(const engine::Event& event, BlockObject& receiver) {
  if (event.getText("phase") != "began") return;
  if (BlockObject* ball = ballOf(context, event)) onCollision(receiver, *ball);
}

// The picked flag rises when the test starts, not when it is decided, so a second ball cannot
// start another test meanwhile. It stays up until respawn.
void Pickable::onCollision(BlockObject& receiver, BlockObject& ball) {
  if (picked) return;
  picked = true;
  target = &receiver;
  player = &ball;
  frameListener = context.app.runtime().addListener("enterFrame", ownerId(), [this](const engine::Event&) {
    testPick();
    return false;
  });
}

void Pickable::testPick() {
  auto* measured = dynamic_cast<BlockObject*>(target.get());
  auto* ball = dynamic_cast<BlockObject*>(player.get());
  // If either object or its view is gone the test ends without a result, and the orb still counts
  // as picked.
  if (!measured || !ball || !measured->view() || !ball->view()) {
    stopTest();
    return;
  }
  const Point at = centreOf(*measured->view());
  const Point ballAt = centreOf(*ball->view());
  const Circle ballCircle{ballAt.x, ballAt.y, ball->radius.value_or(BALL_RADIUS)};
  // For a ball of radius 12, an orb of radius 30 and an inner radius of 10, centres more than 42
  // apart give GOOD and centres less than 22 apart give PERFECT; in between, the test waits for
  // the next frame. A missing inner radius counts as 0, so the ball must then cover the orb's
  // centre.
  if (!circleIntersect(ballCircle, {at.x, at.y, measured->radius.value_or(0)})) {
    pick(false);
  } else if (circleIntersect(ballCircle, {at.x, at.y, innerRadius.value_or(0)})) {
    pick(true);
  }
}

void Pickable::pick(bool perfect) {
  BlockObject* receiver = dynamic_cast<BlockObject*>(target.get());
  if (auto* text = texts.get()) {
    text->play(perfect ? "perfect" : "good");
    // Near a wall the text would be cut at the screen's edge.
    const float half = std::min(text->width() / 2, engine::CONTENT_WIDTH / 2);
    // Capping half at half the screen keeps the lower bound from passing the upper one, which
    // std::clamp requires. A text 100 wide placed at x 20 moves to 50. Starting from textX rather
    // than the sprite's present x keeps earlier shifts from adding up.
    text->setX(std::clamp(textX, half, engine::CONTENT_WIDTH - half));
    text->setVisible(true);
    text->toFront();
  }
  engine::Event pickedItem("pickedItem");
  // The receiver is the wrapper for a wrapped orb, so listeners get the outer object to shoot from
  // or respawn.
  pickedItem.set("target", receiver).set("type", perfect ? "PERFECT" : "GOOD");
  context.app.runtime().dispatch(pickedItem);
  stopTest();
  if (auto* shown = view()) {
    engine::Event event("picked");
    event.set("target", *this);
    shown->dispatchEvent(event);
  }
  blow();
  requestSound(context, perfect ? "orbPerfect" : "orbGood");
  target = nullptr;
}

void Pickable::stopTest() {
  if (frameListener.isValid()) context.app.runtime().removeListener(frameListener);
  // Forgetting the id makes a repeated call harmless.
  frameListener = {};
}

void Pickable::blow() {
  auto* shown = view();
  if (!shown) return;
  setBodyActive(shown, false);
  if (auto* sprite = blowup.get()) {
    const Point at = blowupPosition.value_or(centreOf(*shown));
    sprite->setPosition(at.x, at.y);
    sprite->setVisible(true);
    sprite->play("blowup");
  }
  shown->setVisible(false);
}

void Pickable::setTextPosition(engine::Point at) {
  textX = at.x;
  if (auto* text = texts.get()) text->setPosition(at.x, at.y - TEXT_ABOVE);
}

void Pickable::onStart() {
  if (auto* shown = view()) setTextPosition(centreOf(*shown));
}

void Pickable::shoot(engine::DisplayObject& emitter) {
  if (auto* shown = view()) shootFrom(emitter, *shown);
}

void Pickable::shootFrom(engine::DisplayObject& emitter, const engine::DisplayObject& from) {
  const Point start = centreOf(from);
  const Point end = centreOf(emitter);
  Lightning::newLightning(context, {start.x, start.y}, {end.x, end.y});
  // Set before "laserHit" goes out, so its listeners already read the new state.
  context.playPorts.currentState = "lightning";
  engine::Event hit("laserHit");
  hit.set("target", emitter);
  context.app.runtime().dispatch(hit);
}

void Pickable::respawn() {
  picked = false;
  // A test may still be running when the try ends; left alone, it could pick the fresh orb.
  stopTest();
  showBlock();
  setBodyActive(view(), true);
}

void Pickable::destroy() {
  // The guard keeps the two sheets from being disposed twice by a repeated call.
  if (isDestroyed()) return;
  for (auto* sprite : {texts.get(), blowup.get()}) {
    if (sprite) sprite->removeFromParent();
  }
  context.spriteLoader.disposeSpriteFact(BLOWUP_SHEET);
  context.spriteLoader.disposeSpriteFact(TEXTS_SHEET);
  stopTest();
  AnimatedBlock::destroy();
}

}  // namespace game
