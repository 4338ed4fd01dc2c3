/*
 * Runs a play from loading a level to tearing it down. Bus events arrive in onEvent, which hands
 * each to its handler, while loads go through loadLevel and beginLoad to a deferred reveal. The
 * `loading` flag spans that time and makes further requests wait in `pendingLoad`, which reveal
 * starts afterwards. Deferred work is tied to `scope`, an owner replaced at teardown, and the main
 * ball sits first in `players` with extra balls behind it.
 */
#include "play/gamecontroller.hpp"

#include "blocks/pickable.hpp"
#include "blocks/playerController.hpp"
#include "core/context.hpp"
#include "core/levelIds.hpp"
#include "engine/core/log.hpp"
#include "engine/display/group.hpp"
#include "engine/physics/body.hpp"
#include "engine/sprite/spriteGroup.hpp"
#include "online/googleAPIHelper.hpp"
#include "play/launcherObject.hpp"
#include "screens/confirmDialog.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace game {
namespace {

// The constructor subscribes to these names and onEvent compares against the same ones, so a new
// event needs an entry here and a branch there.
constexpr std::array<std::string_view, 13> BUS_EVENTS = {
    "launch",          "onRetry",    "onNext",   "onPause",   "onPhysicsPause",
    "onPhysicsResume", "pickedItem", "laserHit", "onBallDie", "showRetryHelp",
    "levelEnded",      "endDialogClosed", "gameEnded"};

}  // namespace

GameController::GameController(Context& context, PlayLevel& level, PlayScore& score,
                               PlayDragging& dragging)
    : context(context), level(level), score(score), dragging(dragging), endDialog(context),
      scope(std::make_unique<engine::Owner>()) {
  for (const std::string_view name : BUS_EVENTS) context.app.runtime().addListener(name, *this);
}

GameController::~GameController() = default;

bool GameController::onEvent(const engine::Event& event) {
  const std::string& name = event.name;
  if (name == "launch") onLaunch();
  else if (name == "onRetry") retryLevel();
  else if (name == "onNext") loadNextLevel();
  else if (name == "onPause") onPause();
  else if (name == "onPhysicsPause") freezePlayers();
  else if (name == "onPhysicsResume") freePlayers();
  else if (name == "pickedItem") onPickedItem(event);
  else if (name == "laserHit") onLaserHit(event);
  else if (name == "onBallDie") handleBallDie(event);
  else if (name == "showRetryHelp") showRetryHelp();
  else if (name == "levelEnded") onLevelEnded();
  else if (name == "endDialogClosed") onEndDialogClosed();
  else if (name == "gameEnded") onGameEnded();
  return false;
}

Ball* GameController::mainPlayer() const { return mainBall.get(); }

engine::DisplayObject* GameController::fallableLimit() const { return fallLine.get(); }

// Needed before a level is loaded: beginLoad() only logs a warning and returns without a group,
// and clear() drops it again.
void GameController::setDisplayGroup(engine::Group& group) { displayGroup = group; }

void GameController::setPlayer(Ball& ball) {
  mainBall = ball;
  resetPlayers(ball);
}

engine::OwnerId GameController::scopeId() const { return scope->ownerId(); }

// The wrapper keeps the id of the current scope, not the scope itself. A callback wrapped before
// renewScope() finds that id dead afterwards and does nothing.
std::function<void()> GameController::inScope(std::function<void()> callback) const {
  return [id = scopeId(), callback = std::move(callback)] {
    if (engine::Owner::isAlive(id)) callback();
  };
}

void GameController::renewScope() { scope = std::make_unique<engine::Owner>(); }

void GameController::disablePlayers() {
  for (const auto& ball : players) {
    if (ball && ball->body()) ball->body()->setActive(false);
  }
}

void GameController::enablePlayers() {
  // The cast is unchecked, so `launcher` may only ever hold a LauncherObject.
  auto* launch = static_cast<LauncherObject*>(launcher.get());
  if (launch && launch->isPlaying()) return;  // the launcher lets the ball go at its release frame
  for (const auto& ball : players) {
    if (ball && ball->body()) ball->body()->setActive(true);
  }
}

// Resets the ball and switches the bodies off while physics is paused, then starts it again. On
// return physics runs, even if it was paused before, but the players' bodies are inactive.
void GameController::stopPlayers() {
  context.physics.pause();
  if (Ball* ball = mainBall.get()) ball->reset();
  disablePlayers();
  context.physics.start();
}

// Cuts the list down to one ball. From {A, B, C} with A given, B and C are destroyed and {A}
// remains.
void GameController::resetPlayers(Ball& ball) {
  // Starts at 1 because the first entry is the main ball, which is not destroyed here. The
  // comparison inside spares the given ball should it stand further back.
  for (std::size_t i = 1; i < players.size(); ++i) {
    Ball* extra = players[i].get();
    if (!extra || extra == &ball) continue;
    extra->destroy(false);
    if (auto* view = extra->view()) view->removeFromParent();
  }
  players = {engine::Ref<Ball>(ball)};
  ball.respawn();
}

void GameController::loadLevel(int world, const std::string& id,
                               std::optional<std::vector<SimpleRecord>> placements) {
  if (loading) {
    // Applied whole once the reveal ends, never half-way through it; the latest ask wins.
    pendingLoad = PendingLoad{world, id, std::move(placements)};
    return;
  }
  // An absent list becomes a null pointer, which is different from a list that is present but
  // empty.
  beginLoad(world, id, placements ? &*placements : nullptr);
}

// Clears what belongs to the former level, builds the new one hidden and schedules its reveal.
// `placements` is used only during this call and not captured by the deferred steps, so the caller
// may pass a local.
void GameController::beginLoad(int world, const std::string& id,
                               const std::vector<SimpleRecord>* placements) {
  engine::Group* group = displayGroup.get();
  if (!group) {
    engine::log::warn("gamecontroller: load of {} without a play group", id);
    return;
  }
  if (dialogShown) endDialog.close();
  const std::string moduleName = getLevelPath(world, id);
  loading = true;
  retryOnDead = 0;
  stopPlayers();
  // Kept for the failure branch, because the members are overwritten before it is known whether
  // the level loads.
  const int previousWorld = worldId;
  const std::string previousLevel = levelId;
  const auto previousBest = bestScore;
  worldId = world;
  levelId = id;
  helpShown = 0;
  pickedItems.clear();
  // Also switches dragging off, and it stays off until the reveal, the end of a tutorial or the
  // failure branch starts it again.
  dragging.removeAllTarget();
  group->setVisible(false);
  // A waiting tutorial call holds a pointer to the former level's definition, so it is cancelled
  // before that level is replaced.
  if (tutorialCall.isValid()) context.postponnedEvent.removeEvent(tutorialCall);
  tutorialCall = {};

  const auto stored = context.databaseHelper.getHighScore(id);
  bestScore = stored ? parseFiniteNumber(*stored) : std::nullopt;

  const auto& limits = context.gameConfiguration;
  dragging.setMinLimit(limits.draggableMinLimit.x, limits.draggableMinLimit.y);
  dragging.setMaxLimit(limits.draggableMaxLimit.x, limits.draggableMaxLimit.y);

  if (!level.loadLevel(moduleName, *group, placements)) {
    // The level before stays playable as it was.
    worldId = previousWorld;
    levelId = previousLevel;
    bestScore = previousBest;
    // No reveal is scheduled on this path, so without this line later loadLevel() calls would only
    // be queued.
    loading = false;
    group->setVisible(true);
    dragging.startDragging();
    return;
  }
  launcher = level.getLauncher();
  score.setDisplayGroup(*group);
  score.setPosition(SCORE_POSITION.x, SCORE_POSITION.y);
  score.resetScore();

  // Numbers levels across worlds, 25 to a world: world 2 with level number 3 gives 25 + 3 = 28. A
  // level without a number counts as 0.
  levelIndex = (world - 1) * 25 + getLevelNumber(id, world).value_or(0);
  context.gameConfiguration.runtimeConfiguration.levelInt = levelIndex;
  context.googleAPIHelper.trackEvent("LoadLevel-" + std::to_string(levelIndex));

  // Created once and reused by later loads until clear() removes it. Its listener is registered
  // under the sprite's own id, so replacing the scope does not detach it.
  if (!blast) {
    auto& sprite = group->add(context.spriteLoader.getSpriteFact("sprites.blast").newSpriteGroup());
    sprite.setX(-200);
    sprite.events().addListener("sprite", sprite.ownerId(), [this](const engine::Event& frame) {
      onAnimationEnded(frame);
      return false;
    });
    blast = sprite;
    context.spriteLoader.getSpriteFact("sprites.combos");
  }
  fallables.clear();
  for (engine::DisplayObject* tile : level.getFallables()) fallables.push_back({tile, {}, false});
  group->reparent(*blast.get());
  buildFallableLimit();

  if (auto* picture = helpGroup.get()) picture->removeFromParent();
  helpGroup.reset();
  spawnPlayer();
  dialogShown = false;
  playing = false;

  const nlohmann::json* definition = level.getTutorial();
  // The object test has to stand before value(), which throws on JSON of another type.
  const bool tutorialPending = definition && definition->is_object() &&
                               !context.databaseHelper.hasPlayedTutorial(definition->value("id", ""));
  if (tutorialPending) {
    tutorialCall = context.postponnedEvent.addEvent(
        scopeId(), [this, definition] { openTutorial(*definition); }, TUTORIAL_FRAMES);
  }
  // The flag is captured by value, so the reveal acts on what was decided at load time. With a
  // tutorial pending, the announcement is left to onTutorialEnded().
  context.postponnedEvent.addEvent(
      scopeId(), [this, tutorialPending] {
        dragging.startDragging();
        level.elementsToFront(false);
        score.toFront();
        if (auto* shown = displayGroup.get()) shown->setVisible(true);
        if (!tutorialPending) announceLevel();
        // Comes last because it may start a waiting load at once, which hides the group again;
        // showing the group after it would uncover a half-prepared level.
        reveal();
      },
      REVEAL_FRAMES);
}

void GameController::reveal() {
  loading = false;
  if (!pendingLoad) return;
  // Moved into a local before the member is emptied, because beginLoad() receives a pointer into
  // it that must stay valid for the whole call.
  PendingLoad next = std::move(*pendingLoad);
  pendingLoad.reset();
  beginLoad(next.worldId, next.levelId, next.placements ? &*next.placements : nullptr);
}

void GameController::announceLevel() {
  playSound("appear");
  const auto world = context.gameConfiguration.runtimeConfiguration.selectedWorld;
  // The selected world takes precedence over that of the level: with none selected and worldId 2,
  // the name is "ambientLevel2".
  playMusic("ambientLevel" + std::to_string(world.value_or(worldId)));
}

void GameController::openTutorial(const nlohmann::json& definition) {
  // The call has just fired, so its handle is dropped and a later load will not try to cancel it.
  tutorialCall = {};
  if (definition.value("isTutorial", false)) playMusic("tutorial");
  else playSound("newBlockUnlocked");
  loading = false;
  engine::DisplayObject* viewer = tutorials ? tutorials->open(definition) : nullptr;
  // If no viewer opens, the ending runs directly, so that the level still becomes visible and
  // playable.
  if (!viewer) {
    onTutorialEnded();
    return;
  }
  tutorial = viewer;
  viewer->events().addListener("tutorialEnded", scopeId(), [this](const engine::Event&) {
    onTutorialEnded();
    return false;
  });
}

// Works with or without a viewer. The listener is detached before the viewer is removed, and
// starting the dragging again is harmless if the reveal has already done so.
void GameController::onTutorialEnded() {
  if (auto* viewer = tutorial.get()) {
    viewer->events().removeListenersOf(scopeId());
    viewer->removeFromParent();
  }
  tutorial.reset();
  dragging.startDragging();
  if (auto* shown = displayGroup.get()) shown->setVisible(true);
  announceLevel();
}

// Players are stopped even when there is no ball to place. The calls to the front then set the
// stacking order: each later one goes above those before it, so the help picture is raised last.
void GameController::spawnPlayer() {
  stopPlayers();
  Ball* ball = mainBall.get();
  if (!ball || !ball->view()) return;
  const engine::Point start = level.getPlayerStartPosition();
  ball->view()->setPosition(start.x, start.y);
  ball->view()->toFront();
  if (auto* sprite = blast.get()) sprite->toFront();
  level.elementsToFront(false);
  score.toFront();
  if (auto* picture = helpGroup.get()) picture->toFront();
}

// Appended behind the main ball, where resetPlayers() will find and destroy it.
void GameController::addPlayer(Ball& ball) {
  players.emplace_back(ball);
  score.addPlayer(ball);
  context.postponnedEvent.addEvent(scopeId(), [this] { level.elementsToFront(true); }, ADD_PLAYER_FRAMES);
}

void GameController::respawnPickable() {
  for (const auto& picked : pickedItems) {
    // Other kinds of object, and references that have gone null, give a null cast and are skipped.
    if (auto* target = dynamic_cast<PickedObject*>(picked.get())) target->respawn();
  }
  // Emptied so that an item does not respawn again on the next call without having been picked up
  // anew.
  pickedItems.clear();
  if (Ball* ball = mainBall.get(); ball && ball->view()) ball->view()->toFront();
}

// Does not load anything itself: it resets the players, then announces the next level with
// "changingLevel". With no next level the reset has still taken place.
void GameController::loadNextLevel() {
  Ball* ball = mainBall.get();
  if (!ball) return;
  score.setPlayer(*ball);
  resetPlayers(*ball);
  stopPlayers();
  const auto next = getNextLevelId(worldId, levelId);
  if (!next) {
    engine::log::warn("gamecontroller: no level after {}", levelId);
    return;
  }
  // The dialog offers "onNext" only inside a world, so the next level is in this world.
  context.gameConfiguration.runtimeConfiguration.currentLevel = next->levelId;
  context.app.runtime().dispatch(
      engine::Event("changingLevel").set("level", next->levelId).set("world", worldId));
}

void GameController::clear() {
  // First, because closing the dialogs below may fire callbacks; those wrapped by inScope() under
  // the old scope now do nothing.
  renewScope();
  // Closed, not only removed with the play, so that the touch mirror comes back on.
  if (auto* box = freeSolutionOffer()) {
    box->close();
    box->removeFromParent();
  }
  offer.reset();
  if (auto* dialog = pause.get()) {
    dialog->close();
    dialog->removeFromParent();
  }
  pause.reset();
  // Dropped so that a request queued before the teardown is not started by a later play's reveal.
  pendingLoad.reset();
  tutorialCall = {};
  loading = false;
  playing = false;
  dialogShown = false;
  endDialogVisible = false;
  respawning = false;
  score.stop();
  score.dispose();
  endDialog.close();
  // The launcher is taken down before the level frees its resources, and the reference is cleared
  // with it.
  level.destroyLauncher();
  launcher.reset();
  level.freeRessources();
  removeComboAnimation();
  if (Ball* ball = mainBall.get()) {
    // Goes through resetPlayers(), which destroys the extra balls and puts the main one back in
    // the list; it is then destroyed itself. `mainBall` is not reset here.
    setPlayer(*ball);
    ball->destroy(false);
  }
  context.spriteLoader.disposeSpriteFact("sprites.combos");
  context.spriteLoader.disposeSpriteFact("sprites.blast");
  if (auto* sprite = blast.get()) sprite->removeFromParent();
  blast.reset();
  if (auto* group = displayGroup.get()) group->removeFromParent();
  displayGroup.reset();
  if (auto* line = fallLine.get()) line->removeFromParent();
  fallLine.reset();
  fallables.clear();
  hideRetryHelp();
  context.googleAPIHelper.hideAd();
  paused = false;
  if (auto* viewer = tutorial.get()) viewer->removeFromParent();
  tutorial.reset();
  helpGroup.reset();
  // Has to follow the setPlayer() call above, which fills the list again.
  players.clear();
  pickedItems.clear();
}

void GameController::playSound(const std::string& sound) const {
  context.app.runtime().dispatch(engine::Event("playSound").set("sound", sound));
}

// Music uses the same "playSound" event as effects, told apart by "isBackground". Only `once` sets
// "loop", to 0; otherwise the field is left out.
void GameController::playMusic(const std::string& music, bool once) const {
  engine::Event request("playSound");
  request.set("sound", music).set("isBackground", true);
  if (once) request.set("loop", 0);
  context.app.runtime().dispatch(request);
}

}  // namespace game
