// Picked orbs and the barrier, the deaths of balls, the offer of the designer's solution, the
// help picture, the glow over the launch button and the falling decorations.
#include "blocks/blockObject.hpp"
#include "blocks/pickable.hpp"
#include "blocks/playerController.hpp"
#include "core/context.hpp"
#include "core/levelIds.hpp"
#include "engine/display/stage.hpp"
#include "engine/physics/body.hpp"
#include "engine/sprite/spriteGroup.hpp"
#include "play/gamecontroller.hpp"
#include "play/levelLoaderSolutions.hpp"
#include "play/solutionEntries.hpp"
#include "screens/confirmDialog.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game {
namespace {

// Follows a try from picked orbs to lost balls. An orb shoots at a barrier emitter, and a hit on
// that emitter hides the door once the picked count matches the level's. checkBallPosition() polls
// for lost balls and then moves the falling tiles, while handleBallDie() takes deaths that arrive
// as events; both lead to killPlayer(), where the respawning flag lets one death run at a time.
// Losses add up in retryOnDead, which offerFreeSolution() weighs against the level's index.
// Callbacks keep Ref handles and test them first, because the object may be gone by the time they
// run.
constexpr float HELP_START_Y = 680;
constexpr float FALL_LINE_Y = 61;
constexpr const char* DEFAULT_EMITTER_IDLE = "red";

// Asks the current configuration first and the initial one second. A missing configuration, one
// that is no JSON object, or a name that is no string is passed over, so the default is reached
// only when neither gives a usable name.
std::string idleAnimationOf(Tools& tools, engine::SpriteGroup& emitter) {
  if (const ConfiguredObject* record = tools.configured(emitter)) {
    for (const nlohmann::json* configuration : {record->configuration, record->initialConfiguration}) {
      if (configuration && configuration->is_object()) {
        const auto it = configuration->find("idleAnimationName");
        if (it != configuration->end() && it->is_string()) return it->get<std::string>();
      }
    }
  }
  return DEFAULT_EMITTER_IDLE;
}

// A block without a view falls through to the display test, and a target that is neither gives 0,
// which onPickedItem() reads as the left half.
float xOf(engine::Owner* target) {
  if (auto* block = dynamic_cast<BlockObject*>(target); block && block->view()) return block->view()->x();
  if (auto* display = dynamic_cast<engine::DisplayObject*>(target)) return display->x();
  return 0;
}

}  // namespace

// Both ends are included, so randomUpTo(100) gives 1 to 100 and never 0; most must be at least 1.
int GameController::randomUpTo(int most) { return std::uniform_int_distribution<int>(1, most)(random); }

// A level with no orbs to pick is complete from the start (0 >= 0), so isBallDead() kills nobody
// there.
bool GameController::allOrbsPicked() const { return getNbPickedItem() >= level.getNbPickable(); }

// The rating is scored before the target is looked at: an event without a target still adds its
// PERFECT or GOOD but does not raise the picked count.
void GameController::onPickedItem(const engine::Event& event) {
  const std::string type = event.getText("type");
  if (type == "PERFECT") score.addPerfect();
  else if (type == "GOOD") score.addGood();
  engine::Owner* target = event.getObject("target");
  if (!target) return;
  // Counted before the shot leaves, because onLaserHit() compares this count with the level's to
  // decide whether the barrier opens.
  pickedItems.emplace_back(target);
  // The emitter on the orb's own half is the target: side 2 right of the middle, side 1 left of it
  // or exactly on it.
  engine::SpriteGroup* emitter =
      level.getKillerLaserBlock(xOf(target) > engine::CONTENT_WIDTH / 2 ? 2 : 1);
  auto* pickable = dynamic_cast<PickedObject*>(target);
  if (emitter && pickable) pickable->shoot(*emitter);
}

void GameController::onLaserHit(const engine::Event& event) {
  auto* emitter = event.getObjectAs<engine::SpriteGroup>("target");
  if (!emitter) return;
  emitter->play("hit");
  // The door vanishes at the moment of the hit, while the emitters change only when the hit
  // animation has ended.
  if (getNbPickedItem() == level.getNbPickable()) level.setDoorAlpha(0);
  const engine::Ref<engine::SpriteGroup> hit(emitter);
  // The callback needs its own listener id in order to remove itself, but addListener() returns
  // that id only after the callback is built; the shared slot carries it across.
  auto listener = std::make_shared<engine::ListenerId>();
  *listener = emitter->events().addListener("sprite", scopeId(), [this, hit, listener](const engine::Event& frame) {
    if (frame.getText("phase") != "end" || !hit) return false;
    if (getNbPickedItem() == level.getNbPickable()) {
      // With the last orb in, both emitters turn green, not just the one that was hit.
      for (const int side : {1, 2}) {
        if (auto* each = level.getKillerLaserBlock(side)) each->play("green");
      }
    } else {
      hit->play(idleAnimationOf(context.tools, *hit.get()));
    }
    // One hit, one answer: left in place, the listener would run again at the end of each later
    // animation of this emitter.
    hit->events().removeListener(*listener);
    return false;
  });
}

// Undoes what onLaserHit() did on the last orb: the door shows again and both emitters return to
// their idle look.
void GameController::closeBarrier() {
  level.setDoorAlpha(DOOR_ALPHA);
  for (const int side : {1, 2}) {
    if (auto* emitter = level.getKillerLaserBlock(side)) emitter->play(idleAnimationOf(context.tools, *emitter));
  }
}

// dropFallable() comes before animateFallables(), so a tile released in this pass gets its
// transition in the same pass.
void GameController::checkBallPosition() {
  isBallDead();
  dropFallable();
  animateFallables();
}

// Not a plain query: each true answer raises retryOnDead, so ask once per lost ball. A ball is
// lost below the killer laser or after idling too long.
bool GameController::isPlayerDead(Ball& ball) {
  const auto* view = ball.view();
  bool lost = view && level.hasKillerLaser() && view->y() > level.getKillerLaserPosition();
  if (!lost && ball.idleStartTime) {
    // The clock is in milliseconds and idleStartTime in seconds. At 20900 ms nowSec is 20, so a
    // ball idle since second 12 has idled for 8; it is lost only when that exceeds the limit.
    const double nowSec = std::floor(context.app.now() / 1000);
    lost = nowSec - *ball.idleStartTime > GameConfiguration::MAX_BALL_IDLE_TIME;
  }
  if (lost) ++retryOnDead;
  return lost;
}

// Does nothing once the orbs are all picked, since a ball dropping out of the level then belongs
// to isLevelFinished(). One ball still in play is enough to keep the try going.
void GameController::isBallDead() {
  if (respawning || allOrbsPicked()) return;
  Ball* candidate = nullptr;
  bool everyLost = true;
  for (auto it = players.rbegin(); it != players.rend(); ++it) {
    Ball* ball = it->get();
    if (!ball || ball->isDeadPlayer()) continue;
    if (!isPlayerDead(*ball)) {
      everyLost = false;
      continue;
    }
    // The walk runs backwards and overwrites the candidate, so the lost ball nearest the front of
    // the list is kept. With no live ball at all it stays null and killPlayer() takes the main
    // ball.
    candidate = ball;
    // Among several balls a lost one dies at once while the others play on; a single ball is left
    // to killPlayer(), which attaches the retry to its death.
    if (players.size() > 1) ball->die();
  }
  if (!everyLost) return;
  killPlayer(candidate);
  const bool earlyLevel = getLevelNumber(levelId, worldId).value_or(0) <= GameConfiguration::IN_GAME_HELP_MAX_LEVEL;
  if (worldId == 1 && earlyLevel) showIngameHelp();
}

// A null ball stands for the main one. The flag goes up only when there is a ball to kill, and
// before die() is called, so a second death reported meanwhile is ignored.
void GameController::killPlayer(Ball* ball) {
  if (respawning) return;
  if (!ball) ball = mainBall.get();
  if (!ball) return;
  respawning = true;
  disablePlayers();
  // Wrapped by inScope(), so a death still running when the play is cleared does not restart a
  // level that is gone. The main ball is made opaque and the players reset before the retry
  // starts.
  ball->die(inScope([this] {
    if (Ball* main = mainBall.get()) {
      if (main->view()) main->view()->setAlpha(1);
      resetPlayers(*main);
    }
    retryLevel();
  }));
}

// Balls already dead or dying are ignored, so a repeated event for the same ball changes nothing.
void GameController::handleBallDie(const engine::Event& event) {
  auto* ball = event.getObjectAs<Ball>("player");
  if (!ball || ball->isDeadPlayer() || ball->isDying()) return;
  if (players.size() > 1) {
    ball->die();
    lastDeadPlayer = *ball;
  } else {
    killPlayer(nullptr);
  }
  for (const auto& each : players) {
    if (each && !each->isDeadPlayer() && !each->isDying()) return;
  }
  // Reached when no ball is left alive. After the single-ball branch above has started a death,
  // respawning is already set and this call returns at once.
  killPlayer(lastDeadPlayer.get());
}

void GameController::offerFreeSolution() {
  // Reaching the count or passing it opens the offer, so a multiball loss cannot skip it.
  const bool freeLevel = levelIndex > 1 && levelIndex <= GameConfiguration::MAX_FREE_SOLUTION;
  // A level of index 4 within the free range gets the offer from 3 losses on. Level 1 never does,
  // nor does a level that already has a best score.
  if (!freeLevel || retryOnDead < levelIndex - 1 || bestScore) return;
  engine::Group* parent = displayGroup.get();
  if (!parent || offer) return;
  // Reset only after the checks have passed, so a call that cannot open the box keeps the count.
  // After a NO the same number of losses is needed again.
  retryOnDead = 0;
  const nlohmann::json picture = {{"img", "gfx/confirm_free_solution.png"},
                                  {"width", 332},
                                  {"height", 152},
                                  {"x", engine::CONTENT_WIDTH * 0.5},
                                  {"y", engine::CONTENT_HEIGHT * 0.5 - 20}};
  auto& box = ConfirmDialog::open(*parent, context.modalDialogs, context.tools, picture,
                                  {ConfirmDialog::STANDARD_YES, ConfirmDialog::STANDARD_NO});
  offer = box;
  const engine::Ref<ConfirmDialog> handle(box);
  box.events().addListener("confirmed", scopeId(), [this, handle](const engine::Event&) {
    // As the pause dialog lays it out: only the entries for blocks that may move.
    LevelLoaderSolutions solutions(context.levelLoader);
    // Without usable entries nothing is laid out and no event is sent, but the box still closes.
    if (const auto entries = entriesToLayOut(solutions.editorSolution(), solutions,
                                             "offer: the designer's solution of level " + levelId)) {
      solutions.setBlockPosition(*entries);
      context.app.runtime().dispatch(engine::Event("loadingSolution"));
    }
    if (handle) handle->close();
    return false;
  });
  box.events().addListener("cancelled", scopeId(), [handle](const engine::Event&) {
    if (handle) handle->close();
    return false;
  });
  // Both answers only close the box; it is removed here, and until then the offer handle keeps a
  // second one from opening.
  box.events().addListener("dialogClosed", scopeId(), [this, handle](const engine::Event&) {
    if (handle) handle->removeFromParent();
    offer.reset();
    return false;
  });
}

ConfirmDialog* GameController::freeSolutionOffer() const { return dynamic_cast<ConfirmDialog*>(offer.get()); }

bool GameController::declineFreeSolutionOffer() {
  ConfirmDialog* box = freeSolutionOffer();
  if (box) box->answer(false);
  return box != nullptr;
}

// The picture sits at y 680 inside a group, and the group is what moves: at -299 the picture
// stands at 381, at -293 it settles at 387, and at 0 it is back where it began. It is shown at
// most three times per count, and not while another is up.
void GameController::showIngameHelp() {
  engine::Group* parent = displayGroup.get();
  if (!parent || helpGroup || helpShown >= 3) return;
  ++helpShown;
  auto& group = parent->emplace<engine::Group>();
  const nlohmann::json picture = {{"img", "gfx/ingame_help.png"},
                                  {"width", 320},
                                  {"height", 198},
                                  {"x", engine::CONTENT_WIDTH * 0.5},
                                  {"y", HELP_START_Y}};
  auto& shown = context.tools.loadObjectWithConfiguration(picture, &group);
  // It is no button: a press on it must not pick a block hidden behind it. Later phases pass,
  // so a block already held that is dragged over it still moves and drops.
  shown.events().addListener("touch", shown.ownerId(),
                             [](const engine::Event& touch) { return touch.getText("phase") == "began"; });
  helpGroup = group;
  const engine::Ref<engine::Group> handle(group);
  auto& transitions = context.app.transitions();
  auto leave = [this, handle, &transitions] {
    if (!handle) return;
    transitions.to(*handle.get(), {{{engine::Property::Y, -299}}, 240, 0, engine::easing::inExpo, [this, handle, &transitions] {
      if (!handle) return;
      transitions.to(*handle.get(), {{{engine::Property::Y, 0}}, 600, 0, engine::easing::inExpo, [this, handle] {
        if (handle) handle->removeFromParent();
        // Clears the member only if it still points to this group, so a picture shown later would
        // keep its handle.
        if (helpGroup == engine::Ref<engine::DisplayObject>(handle.get())) helpGroup.reset();
      }});
    }});
  };
  transitions.to(group, {{{engine::Property::Y, -299}}, 600, 0, engine::easing::outExpo, [this, handle, &transitions, leave] {
    if (!handle) return;
    transitions.to(*handle.get(), {{{engine::Property::Y, -293}}, 240, 0, engine::easing::outExpo, [this, handle, leave] {
      // The wait is owned by the group's id, not by the controller's.
      if (handle) context.postponnedEvent.addEvent(handle->ownerId(), leave, 80);
    }});
  }});
}

// The glow is made on first use, hidden, at the launch button's position; later calls reuse the
// sprite where it stands.
void GameController::showRetryHelp() {
  if (!glow) {
    engine::Group* parent = displayGroup.get();
    engine::DisplayObject* launch = level.getDrawableById("launch");
    if (!parent || !launch) return;
    auto& sprite = parent->add(context.spriteLoader.getSpriteFact("sprites.star_light").newSpriteGroup());
    sprite.setPosition(launch->x(), launch->y());
    sprite.setVisible(false);
    glow = sprite;
  }
  engine::SpriteGroup* sprite = glow.get();
  // Already glowing: playing again would restart the animation.
  if (sprite->isVisible()) return;
  sprite->toFront();
  sprite->setVisible(true);
  sprite->play("star_light");
}

void GameController::hideRetryHelp() {
  if (auto* sprite = glow.get()) {
    sprite->setVisible(false);
    sprite->pause();
  }
}

void GameController::dropFallable() {
  Ball* ball = mainBall.get();
  if (!ball || !ball->view() || ball->view()->y() >= level.getTop()) return;
  const double now = context.app.now();
  // An empty lastFallTime lets the first tile go at once; after that the threshold spaces them
  // out.
  if (lastFallTime && now - *lastFallTime <= GameConfiguration::FALLABLE_TIME_THRESHOLD) return;
  for (Fallable& record : fallables) {
    engine::DisplayObject* tile = record.tile.get();
    if (record.isFalling || !tile) continue;
    record.isFalling = true;
    // For a ball at x 200 the tile starts between x 151 and 250, and between y 31 and 50.
    tile->setPosition(ball->view()->x() - 50 + static_cast<float>(randomUpTo(100)),
                      30 + static_cast<float>(randomUpTo(20)));
    tile->setAlpha(1);
    tile->setVisible(true);
    lastFallTime = now;
    return;
  }
}

void GameController::animateFallables() {
  for (std::size_t i = 0; i < fallables.size(); ++i) {
    Fallable& record = fallables[i];
    engine::DisplayObject* tile = record.tile.get();
    // A valid transition means this fall has already been started; without the test each pass
    // would start another.
    if (!record.isFalling || record.transition.isValid() || !tile) continue;
    const engine::Ref<engine::DisplayObject> handle(tile);
    engine::Tween fall{{{engine::Property::ALPHA, 0.4f},
                        {engine::Property::Y, static_cast<float>(150 + randomUpTo(50))},
                        {engine::Property::ROTATION, static_cast<float>(randomUpTo(280))}},
                       static_cast<double>(1000 + randomUpTo(1000)),
                       0,
                       engine::easing::outQuad,
                       [this, handle] {
                         // The record is looked up by its tile, because the list may have changed
                         // before the fall ends. Clearing the flag and the transition lets the
                         // tile fall again.
                         for (Fallable& each : fallables) {
                           if (each.tile != handle) continue;
                           each.isFalling = false;
                           each.transition = {};
                           if (auto* landed = handle.get()) landed->setAlpha(0);
                         }
                       }};
    record.transition = context.app.transitions().to(*tile, std::move(fall));
  }
}

void GameController::buildFallableLimit() {
  if (auto* previous = fallLine.get()) previous->removeFromParent();
  engine::Group* parent = displayGroup.get();
  if (!parent) return;
  auto& line = parent->emplace<engine::Group>();
  engine::BodyDef def;
  def.type = engine::BodyType::STATIC;
  def.name = "fall-sound line";
  engine::BodyElement element;
  // A strip one unit high across the full width. Tiles start at y 31 to 50 and end at 151 to 200,
  // so their positions cross it on the way; as a sensor it does not stop them.
  element.shape = {{0, FALL_LINE_Y}, {engine::CONTENT_WIDTH, FALL_LINE_Y + 1}};
  element.isSensor = true;
  def.elements.push_back(element);
  context.physics.addBody(line, def);
  line.events().addListener("collision", line.ownerId(), [this](const engine::Event& collision) {
    if (collision.getText("phase") != "ended") return false;
    static constexpr std::array<const char*, 4> WORDS = {"Leaf", "Flower", "Ice", "Rock"};
    // The selected world decides the sound, with the loaded world as the fallback; a world outside
    // 1 to 4 stays silent.
    const int world = context.gameConfiguration.runtimeConfiguration.selectedWorld.value_or(worldId);
    if (world >= 1 && world <= 4) playSound(std::string("fall") + WORDS[static_cast<std::size_t>(world - 1)]);
    return false;
  });
  fallLine = line;
}

}  // namespace game
