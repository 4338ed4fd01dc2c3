/*
 * Runs a play in two stages with separate lifetimes. createScene shows the loading view and adds
 * listeners that stay until destroyScene; enterScene then runs buildStep, which makes the group,
 * the ball and buildScope and has the controller load the level. clearPlay undoes the build step,
 * and leaveTo calls it before it changes scene. The loading flag links the stages: onKey swallows
 * keys from the start of a load until showBlock arrives or a level change is refused.
 */
#include "play/levelScene.hpp"

#include "blocks/playerController.hpp"
#include "core/context.hpp"
#include "core/levelIds.hpp"
#include "engine/core/log.hpp"
#include "engine/display/group.hpp"
#include "engine/display/stage.hpp"
#include "engine/sprite/spriteGroup.hpp"
#include "online/leaderboardIds.hpp"
#include "play/gamecontroller.hpp"
#include "play/playBindings.hpp"
#include "play/playServices.hpp"
#include "play/solutionEntries.hpp"
#include "play/worldDefinition.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace game {
namespace {

// Heard from createScene to destroyScene; the listeners buildStep adds end earlier, with
// buildScope.
constexpr std::array<std::string_view, 5> CREATE_EVENTS = {"teleportEnter", "teleportExit", "showBlock",
                                                           "system", "key"};

struct WorldTitle {
  const char* image;
  float width;
};
// Indexed by world - 1. The widths differ per picture, while the height of 31 is shared and set
// where the title is drawn.
constexpr std::array<WorldTitle, 4> WORLD_TITLES = {
    {{"gfx/title_world_1.png", 188}, {"gfx/title_world_2.png", 193}, {"gfx/title_world_3.png", 169},
     {"gfx/title_world_4.png", 179}}};

FontConfiguration loadingNumberFont() {
  FontConfiguration font;
  font.fontName = "gfx/number_loading.png";
  font.fontWidth = 25;
  font.fontHeight = 25;
  font.width = 125;
  font.height = 50;
  font.charOrder = "0123456789";
  font.fontSpace = 15;
  return font;
}

nlohmann::json picture(const char* image, float x, float y, float width, float height) {
  return {{"img", image}, {"x", x}, {"y", y}, {"width", width}, {"height", height}};
}

// The arrangement handed back with the scene is restored whole or not at all.
std::optional<std::vector<SimpleRecord>> readPlacements(const std::string& text) {
  UsableSolution read = wellFormedSolutionEntries(text);
  // One malformed entry rejects the text: of five entries with one dropped, none is placed, not
  // the four good ones.
  if (read.dropped == 0) return std::move(read.entries);
  engine::log::warn("levelScene: the block arrangement '{}' is malformed; the level keeps its own", text);
  return std::nullopt;
}

}  // namespace

LevelScene::LevelScene(Context& context, GameController& controller, PlayLevel& level, PlayPath& path)
    : context(context), controller(controller), level(level), path(path) {}

LevelScene::~LevelScene() = default;

std::unique_ptr<engine::Scene> LevelScene::create(Context& context) {
  Play& play = context.play;
  return std::make_unique<LevelScene>(context, play.gamecontroller, play.level, play.path);
}


void LevelScene::createScene(const engine::Event&) {
  context.app.scenes().removeScene("worldSelectionScene");
  loading = true;
  buildLoadingView();
  for (const std::string_view name : CREATE_EVENTS) context.app.runtime().addListener(name, *this);
  context.app.runtime().dispatch(engine::Event("stopBackgroundMusic"));
}

void LevelScene::buildLoadingView() {
  auto& runtime = context.gameConfiguration.runtimeConfiguration;
  const int world = runtime.selectedWorld.value_or(1);
  context.tools.loadObjectWithConfiguration(
      picture("gfx/bg_loading.jpg", engine::CONTENT_WIDTH / 2, engine::CONTENT_HEIGHT / 2, 320, 480), &view());
  // Guards the table index: world 4 reads entry 3, while world 0 or 5 gets a loading view without
  // a world title.
  if (world >= 1 && world <= 4) {
    const WorldTitle& title = WORLD_TITLES[static_cast<std::size_t>(world - 1)];
    context.tools.loadObjectWithConfiguration(picture(title.image, 160, 225, title.width, 31), &view());
  }
  makeLevelTitle(runtime.currentLevel.value_or(""), world);
  auto& sprite = view().add(context.spriteLoader.getSpriteFact("sprites.loading").newSpriteGroup());
  sprite.setPosition(LOADING_SPRITE_POSITION.x, LOADING_SPRITE_POSITION.y);
  sprite.play("loading");
  loadingSprite = sprite;
}

void LevelScene::makeLevelTitle(const std::string& levelId, int world) {
  // A level change calls this again while the old title may still stand, so that one goes first.
  // The font is made once and reused until destroyScene.
  if (auto* previous = levelTitleGroup.get()) previous->removeFromParent();
  if (!levelTitleFont) levelTitleFont = context.fonts.newFont(loadingNumberFont());
  auto& title = view().emplace<engine::Group>();
  title.setPosition(LEVEL_TITLE_POSITION.x, LEVEL_TITLE_POSITION.y);
  auto& word = context.tools.loadObjectWithConfiguration(picture("gfx/level.png", 0, 0, 83, 23), &title);
  word.setPosition(0, 0);
  // The offset counts from the title group, so the number is placed at x 142 + 55 = 197 of the
  // view. An id that yields no number leaves the word alone.
  if (const auto number = getLevelNumber(levelId, world)) levelTitleFont->write(title, *number, 55, 0);
  levelTitleGroup = title;
}

void LevelScene::enterScene(const engine::Event& params) {
  // Stored before the fromShare return, which builds nothing, so the arrangement then waits for
  // the next buildStep.
  if (params.has("meta")) blockPosition = params.getText("meta");
  if (params.getBool("fromShare")) return;
  buildStep();
}

void LevelScene::buildStep() {
  if (buildScope) clearPlay();  // a second entry without a clear in between: start afresh
  // Owns the listeners added below and doubles as the mark that a play exists: isInPlay and
  // destroyScene test it.
  buildScope = std::make_unique<engine::Owner>();
  auto& group = view().emplace<engine::Group>();
  group.setVisible(false);
  dGroup = group;

  auto& physics = context.physics;
  physics.setScale(static_cast<float>(GameConfiguration::PHYSICS_SCALE));
  physics.setIterations(GameConfiguration::PHYSICS_VELOCITY_ITERATION, GameConfiguration::PHYSICS_POSITION_ITERATION);
  physics.setGravity({0, static_cast<float>(GameConfiguration::GRAVITY_FORCE)});
  physics.start();

  player = std::make_unique<Ball>(context, group);
  if (auto* ballView = player->view()) ballView->setX(-200);
  // The scene keeps ownership of the ball and hands out references, which is why clearPlay clears
  // path and controller before it destroys the ball.
  path.setPlayer(*player);
  path.setDisplayGroup(group);
  controller.setDisplayGroup(group);
  controller.setPlayer(*player);

  std::optional<std::vector<SimpleRecord>> placements;
  if (blockPosition) placements = readPlacements(*blockPosition);
  auto& runtime = context.gameConfiguration.runtimeConfiguration;
  controller.loadLevel(runtime.selectedWorld.value_or(1), runtime.currentLevel.value_or(""), std::move(placements));
  // An arrangement serves one build; left in place, it would be laid out again on the next entry.
  blockPosition.reset();

  auto& bus = context.app.runtime();
  // Registered under buildScope's id rather than the scene's, so resetting buildScope can end
  // these while the scene's own listeners go on.
  const engine::OwnerId owner = buildScope->ownerId();
  for (const char* name : {"onSelectLevel", "onSelectWorld", "onMustClear", "gotoPlatformScene", "changingLevel"}) {
    bus.addListener(name, owner, [this](const engine::Event& event) { return onEvent(event); });
  }
  bus.addListener("enterFrame", owner, [this](const engine::Event&) {
    onFrame();
    return false;
  });
  bus.addListener("onStart", owner, [this](const engine::Event&) {
    // A try that ended between teleportEnter and teleportExit leaves tracking paused; without this
    // the next try would have no path and no ball check.
    pauseTracking = false;
    path.destroyPath();
    return false;
  });
  // With nothing to show, the player goes back to the level selection rather than wait on the
  // loading view.
  const std::string levelId = runtime.currentLevel.value_or("");
  // Comes last because leaving resets buildScope, which the registrations above still use.
  if (wasRefused(levelId)) backToLevelSelection(levelId);
}

bool LevelScene::wasRefused(const std::string& levelId) const {
  // A load still running is not a refusal. If A is on show and B was asked for, a controller that
  // is idle and still names A has refused B.
  return !controller.isLoading() && controller.currentLevelId() != levelId;
}

void LevelScene::backToLevelSelection(const std::string& levelId) {
  engine::log::warn("levelScene: level '{}' cannot be played; back to the level selection", levelId);
  leaveTo("levelSelectionScene", {engine::SceneEffect::CROSS_FADE, 120, {}});
}

void LevelScene::onFrame() {
  auto& runtime = context.gameConfiguration.runtimeConfiguration;
  if (runtime.startMultiball) {
    // The event takes the target before it is reset, and the request is cleared before the
    // dispatch, so a new request made by a listener survives until the next frame. This runs even
    // when the controller is not playing.
    engine::Event split("startMultiball");
    split.set("player", engine::EventValue(engine::Ref<engine::Owner>(runtime.multiballTarget.get())));
    runtime.startMultiball = false;
    runtime.multiballTarget.reset();
    context.app.runtime().dispatch(split);
  }
  if (!controller.isPlaying()) return;
  if (controller.isLevelFinished()) {
    context.physics.pause();
    context.app.runtime().dispatch(engine::Event("levelEnded"));
  } else if (!pauseTracking) {
    // Skipped between teleportEnter and teleportExit, so a ball in transit is neither checked nor
    // traced.
    controller.checkBallPosition();
    path.track();
  }
}

void LevelScene::changeLevel(const engine::Event& event) {
  const std::string levelId = event.getText("level");
  // The world may come as text or as a number; a number is formatted first, so both forms go
  // through parseWorld.
  const auto world = event.has("world") ? parseWorld(event.getText("world", formatNumber(event.getNumber("world"))))
                                        : std::nullopt;
  // The id must also belong to the world named: a level of world 2 asked for with world 3 is
  // logged and ignored, and the current play goes on.
  if (!world || !isCatalogueLevelId(levelId) || getWorldNumber(levelId) != world) {
    engine::log::warn("levelScene: no level '{}' in world '{}' to change to", levelId, event.getText("world"));
    return;
  }
  // The next level after the last one that has a file yet: the end of what can be played.
  if (!hasLevelModule(*world, levelId)) {
    backToLevelSelection(levelId);
    return;
  }
  loading = true;
  makeLevelTitle(levelId, *world);
  // The new title was just added to the view, so the play's group is put in again after it to stay
  // in front.
  if (auto* group = dGroup.get()) view().reparent(*group);
  controller.loadLevel(*world, levelId);
  if (wasRefused(levelId)) {
    // A damaged file: the level before stays as it was, and playable.
    loading = false;
    // This title names the refused level, so it must not remain behind the play.
    if (auto* title = levelTitleGroup.get()) title->removeFromParent();
    levelTitleGroup.reset();
  }
}

void LevelScene::clearPlay() {
  // Listeners go first, so events sent during the teardown no longer reach the play through them.
  // The steps tolerate a repeated call, since the ball is tested for null.
  buildScope.reset();
  path.destroyPath();
  controller.clear();
  if (player) player->destroy(false);
  player.reset();
  dGroup.reset();
}

void LevelScene::leaveTo(const std::string& scene, const engine::SceneChange& change) {
  // Clearing first leaves buildScope empty, so destroyScene does not clear a second time.
  clearPlay();
  context.app.scenes().gotoScene(scene, change);
}

bool LevelScene::onEvent(const engine::Event& event) {
  const std::string& name = event.name;
  if (name == "teleportEnter") {
    // The break keeps the path from being joined across the jump.
    path.addBreak();
    pauseTracking = true;
  } else if (name == "teleportExit") {
    pauseTracking = false;
  } else if (name == "showBlock") {
    loading = false;
  } else if (name == "system") {
    onSystem(event);
  } else if (name == "key") {
    return onKey(event);
  } else if (name == "changingLevel") {
    changeLevel(event);
  } else if (name == "onSelectLevel") {
    leaveTo("levelSelectionScene", {engine::SceneEffect::CROSS_FADE, 120, {}});
  } else if (name == "onSelectWorld") {
    leaveTo("worldSelectionScene", {engine::SceneEffect::CROSS_FADE, 120, {}});
  } else if (name == "onMustClear") {
    clearPlay();
  } else if (name == "gotoPlatformScene") {
    engine::Event params;
    params.set("leaderboardId",
               levelIdToLeaderboardId(context.gameConfiguration.runtimeConfiguration.currentLevel.value_or("")));
    // Read before leaveTo, because its clearPlay clears the controller's play.
    params.set("meta", level.getSerializedBlockPosition());
    params.set("isFriends", event.getBool("isFriends"));
    leaveTo("rankingScene", {engine::SceneEffect::FADE, 200, params});
  }
  return false;
}

bool LevelScene::onKey(const engine::Event& key) {
  // True marks the key as handled, so nothing further acts on it during a dialog or a load.
  if (controller.isDialogShown() || loading) return true;
  if (key.getText("keyName") != "back") return false;
  // An open pause dialog answers the back key itself.
  if (controller.isPaused()) {
    // Forgets a press begun before the pause, so its release cannot count here after the dialog
    // closes.
    ownPress = false;
    return false;
  }
  const std::string phase = key.getText("phase");
  if (phase == "down") {
    ownPress = true;
    return true;
  }
  // Acts on a release only if its press was seen here: down then up triggers it, while an up whose
  // down went to a dialog passes on unhandled.
  if (phase == "up" && ownPress) {
    ownPress = false;
    // Declining an offer takes precedence; onPause goes out only when there was none to decline.
    if (!controller.declineFreeSolutionOffer()) context.app.runtime().dispatch(engine::Event("onPause"));
    return true;
  }
  return false;
}

void LevelScene::onSystem(const engine::Event& system) {
  if (system.getText("type") == "applicationSuspend" && controller.isPlaying()) {
    context.app.runtime().dispatch(engine::Event("onPause"));
  }
}

void LevelScene::destroyScene() {
  auto& bus = context.app.runtime();
  // Must precede the main theme, which would otherwise be stopped as soon as it started. After an
  // ended game the theme is left out once and the flag is reset.
  bus.dispatch(engine::Event("stopBackgroundMusic"));
  if (!controller.isGameEnded) {
    bus.dispatch(engine::Event("playSound").set("sound", "mainTheme").set("isBackground", true));
  } else {
    controller.isGameEnded = false;
  }
  bus.removeListenersOf(ownerId());
  if (auto* title = levelTitleGroup.get()) title->removeFromParent();
  levelTitleGroup.reset();
  levelTitleFont.reset();
  // Needed when the scene is destroyed without leaveTo, with the play still standing.
  if (buildScope) clearPlay();
  context.spriteLoader.disposeSpriteFact("sprites.loading");
  loading = false;
}

}  // namespace game
