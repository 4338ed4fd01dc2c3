/*
 * Carries a ball from one block to another with the same id while the physics world stands still.
 * The entry hides the ball, waits for a timer and plays the swirl; the swirl's end offers the ball
 * through a "teleport" event, and a matching block takes it, plays its own swirl and then lets it
 * go. The flags input and output tell which side of a passage this block is on and are never both
 * set. The player reference is held only while the block has the ball in its passage, and showBall
 * works through it, so the ball must be shown before that reference is cleared.
 */
#include "blocks/teleportBlock.hpp"

#include "blocks/kindSupport.hpp"
#include "core/context.hpp"
#include "core/planeGeometry.hpp"
#include "engine/display/stage.hpp"
#include "engine/json/values.hpp"
#include "engine/physics/body.hpp"

#include <nlohmann/json.hpp>

#include <map>

namespace game {

namespace {

constexpr std::string_view FX_SHEET = "sprites.FX_teleport";
constexpr std::string_view LOGIC_FILE = "blocks.teleportBlock";
// The ball stands on the output's centre; a later output has moved it away.
constexpr float SAME_PLACE = 0.5f;

}  // namespace

TeleportBlock::TeleportBlock(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : AnimatedBlock(context, conf, parent), pairId(idOf(conf)) {
  auto& effectSprite = context.app.stage().scenes().add(context.spriteLoader.getSpriteFact(FX_SHEET).newSpriteGroup());
  effectSprite.setVisible(false);
  fx = effectSprite;
  effectSprite.events().addListener("sprite", ownerId(), [this](const engine::Event& e) {
    onEffect(e);
    return false;
  });
  listenAsSensor(*this, [this](const engine::Event& e) { onContact(e); });
  context.app.runtime().addListener("teleport", *this);
  context.app.runtime().addListener("teleported", *this);
  // The swirl stands on the stage, over the level and so over the pause dialog too: it hides
  // while the game is paused (the passage goes on unseen).
  context.app.runtime().addListener("onPause", *this);
  context.app.runtime().addListener("onResume", *this);
}

void TeleportBlock::onContact(const engine::Event& collision) {
  BlockObject* ball = ballOf(context, collision);
  if (!ball) return;
  const std::string phase = collision.getText("phase");
  if (phase == "ended") {
    // Output stays set after the ball is let go and falls only when the ball leaves the block, so
    // an arriving ball is not sent straight back. While the passage still runs, player is set and
    // an "ended" contact changes nothing.
    if (output && !player.get()) output = false;
    return;
  }
  if (phase != "began" || input || output) return;
  input = true;
  player = ball;
  showBall(false);
  world.hold(context.physics);
  entryTimer = context.app.timers().performWithDelay(ownerId(), ENTER_DELAY_MS, [this] { startEntry(); });
}

void TeleportBlock::startEntry() {
  playEffect();
  requestSound(context, "teleportEnter");
  context.app.runtime().dispatch(engine::Event("teleportEnter").set("target", *this));
}

void TeleportBlock::playEffect() {
  auto* effectSprite = fx.get();
  auto* shown = view();
  if (!effectSprite || !shown) return;
  const Point at = shown->localToContent({0, 0});
  effectSprite->setPosition(at.x, at.y);
  effectSprite->toFront();
  // A paused game only hides the swirl; it still plays, because its end event drives the next
  // step.
  effectSprite->setVisible(!gamePaused);
  effectSprite->play("FX_teleport");
}

void TeleportBlock::onEffect(const engine::Event& frame) {
  if (frame.getText("phase") != "end") return;
  if (auto* effectSprite = fx.get()) effectSprite->setVisible(false);
  // With no ball in passage, as after endPlay, a late end of the swirl is ignored.
  if (!player.get()) return;
  if (output) {
    exitEnded();
  } else if (input) {
    entryEnded();
  }
}

// Offers the ball to the other blocks; dispatch reports true when one of them answers from
// takeBall. Input then stays set until "teleported" arrives, so this block takes no new ball
// before the passage is over.
void TeleportBlock::entryEnded() {
  const engine::Ref<engine::Owner> ball = player;
  player = nullptr;
  engine::Event event("teleport");
  event.set("source", *this).set("player", ball.get()).set("id", pairId);
  const bool taken = context.app.runtime().dispatch(event);
  if (taken) {
    world.handOver();  // the output holds it now
    return;
  }
  // Nowhere to go: the ball goes on from here.
  player = ball;
  // The reference is put back just for this call, which reaches the ball through player.
  showBall(true);
  player = nullptr;
  // No "teleported" follows a refused passage, so the flag is cleared by hand.
  input = false;
  world.release(context.physics);
  context.app.runtime().dispatch(engine::Event("teleportExit").set("target", *this));
}

bool TeleportBlock::takeBall(const engine::Event& event) {
  auto* source = event.getObject("source");
  auto* ball = dynamic_cast<BlockObject*>(event.getObject("player"));
  auto* shown = view();
  // The source hears its own event and must refuse it, or it would be its own output. A block busy
  // with an entry refuses as well.
  if (source == this || input || !ball || !ball->view() || !shown) return false;
  if (event.getText("id") != pairId) return false;
  player = ball;
  playEffect();
  requestSound(context, "teleportExit");
  output = true;
  world.hold(context.physics);
  const Point at = shown->localToContent({0, 0});
  // The ball is moved while still hidden and the world is held, so the jump is not seen.
  ball->view()->setPosition(at.x, at.y);
  return true;
}

void TeleportBlock::exitEnded() {
  auto* ball = dynamic_cast<BlockObject*>(player.get());
  auto* shown = view();
  // Example: a ball set on this centre is at distance 0 and counts as here; if another output has
  // since moved it 100 points away, this block gives up its claim.
  const bool here = ball && ball->view() && shown &&
                    distance(ball->view()->localToContent({0, 0}), shown->localToContent({0, 0})) < SAME_PLACE;
  if (!here) {
    // A later teleport took the ball over; this one is free again.
    player = nullptr;
    output = false;
    // Handing over instead of releasing keeps the world paused for the block that has the ball
    // now.
    world.handOver();
    return;
  }
  showBall(true);
  const engine::Ref<engine::Owner> leaving = player;
  player = nullptr;
  // Sent before the world runs again, so the entry block is ready for a new ball by the time this
  // one moves.
  context.app.runtime().dispatch(engine::Event("teleported").set("player", leaving.get()));
  world.release(context.physics);
  context.app.runtime().dispatch(engine::Event("teleportExit").set("target", *this));
}

bool TeleportBlock::onOtherEvent(const engine::Event& event) {
  if (event.name == "teleport") return takeBall(event);
  // The event carries no pair id, so an entry flag is cleared whichever pair finished.
  if (event.name == "teleported") input = false;
  if (event.name == "onPause" || event.name == "onResume") {
    gamePaused = event.name == "onPause";
    auto* effectSprite = fx.get();
    // Only a swirl in progress is touched; otherwise resuming would show an idle one.
    if (effectSprite && effectSprite->isPlaying()) effectSprite->setVisible(!gamePaused);
  }
  return false;
}

void TeleportBlock::showBall(bool shown) {
  if (auto* ball = dynamic_cast<BlockObject*>(player.get()); ball && ball->view()) ball->view()->setVisible(shown);
}

void TeleportBlock::endPlay() {
  // Without the cancel, an entry begun just before the reset would still play its swirl and sound
  // afterwards.
  context.app.timers().cancel(entryTimer);
  playSet(view(), "teleport");
  showBall(true);
  player = nullptr;
  if (auto* effectSprite = fx.get()) effectSprite->setVisible(false);
  input = false;
  output = false;
  world.release(context.physics);
  if (auto* shown = view()) {
    if (auto* body = engine::Body::of(*shown)) {
      body->setSensor(true);
      body->setActive(true);
    }
  }
  AnimatedBlock::endPlay();
}

void TeleportBlock::destroy() {
  if (isDestroyed()) return;
  showBall(true);
  player = nullptr;
  world.release(context.physics);
  // The swirl hangs on the stage, not under the block, so it has to be removed separately.
  if (auto* effectSprite = fx.get()) effectSprite->removeFromParent();
  fx.reset();
  AnimatedBlock::destroy();
}

// Finds a teleport whose id no other placed teleport shares and returns its configuration number.
// For tiles 3 with id "a", 5 with "b" and 8 with "a" the answer is 5. When several stand alone,
// the id that sorts first as text decides; three or more with one id are accepted.
std::optional<int> unpairedTeleport(const std::vector<std::pair<int, const nlohmann::json*>>& placedTiles) {
  std::map<std::string, std::pair<int, int>> byId;  // id -> (count, first configuration number)
  for (const auto& [tileId, conf] : placedTiles) {
    if (!conf || engine::json::getString(*conf, "logicFile", "") != LOGIC_FILE) continue;
    // try_emplace leaves an existing entry alone, so the first configuration number is kept while
    // the count grows.
    auto& [count, first] = byId.try_emplace(idOf(*conf), 0, tileId).first->second;
    ++count;
  }
  for (const auto& [id, entry] : byId) {
    if (entry.first < 2) return entry.second;
  }
  return std::nullopt;
}

}  // namespace game
