/*
 * Builds the level grid on each entry from the selected world's file and the stored level states,
 * then hands the tapped level to "levelScene" through `currentLevel`. `addLevels` puts only open
 * levels into `touchable`, so `onTouch` needs no lock check of its own. Leaving works in stages:
 * the back key stops first, the display parts go once the exit is over, and the scene's own
 * removal comes last.
 */
#include "screens/levelSelectionScene.hpp"

#include "core/levelIds.hpp"
#include "core/planeGeometry.hpp"
#include "engine/core/log.hpp"
#include "engine/display/text.hpp"
#include "screens/selectionParts.hpp"

#include <nlohmann/json.hpp>

namespace game {
namespace {

constexpr const char* OPENING_LEVEL_FOR_ADS = "1-6";

const nlohmann::json& miniStar(bool on) {
  // Static, so the returned reference stays valid after the call and the JSON is built once.
  static const nlohmann::json ON = {{"img", "worlds/common/mini_star_on.png"}, {"width", 26}, {"height", 26}};
  static const nlohmann::json OFF = {{"img", "worlds/common/mini_star_off.png"}, {"width", 26}, {"height", 26}};
  return on ? ON : OFF;
}

const nlohmann::json& counterStar() {
  static const nlohmann::json STAR = {
      {"img", "worlds/common/big_star_scoring.png"}, {"width", 34}, {"height", 36}, {"x", 295}, {"y", 27}};
  return STAR;
}

void playSound(engine::App& app, const char* sound) {
  engine::Event request("playSound");
  request.set("sound", sound);
  app.runtime().dispatch(request);
}

}  // namespace

LevelGridPlace LevelSelectionScene::placeOf(int position) {
  // Position 7 has index 6, so column 1 and row 1: x is 38 + 61 = 99 and y is 85 + 70 = 155.
  const int index = position - 1;
  return {FIRST_X + COLUMN_STEP * static_cast<float>(index % COLUMNS),
          FIRST_Y + ROW_STEP * static_cast<float>(index / COLUMNS)};
}

LevelSelectionScene::LevelSelectionScene(Context& context, ScreenServices services)
    : context(context), services(std::move(services)), backKey(context.app.runtime(), [this] { goBack(); }) {}

void LevelSelectionScene::createScene(const engine::Event&) { context.ratingPrompt.showRateUsDialogIfRequired(); }

void LevelSelectionScene::willEnterScene(const engine::Event&) {
  backKey.listen();
  selecting = false;
  // The condition looks at one fixed level, whichever world is selected.
  if (context.databaseHelper.isLevelUnlocked(OPENING_LEVEL_FOR_ADS)) {
    engine::log::info("showing interstitial");
    services.showInterstitial();
  }
  font = context.fonts.newFont(selectionFont(26, 14, false));
  // World 1 stands in when none has been chosen.
  selectedWorld = context.gameConfiguration.runtimeConfiguration.selectedWorld.value_or(1);
  worldFile = loadWorldFile(std::to_string(selectedWorld));

  // A world file with a background uses it; the others get the scenery. Only one of the two
  // members is set, which is why the teardown checks both.
  if (worldFile.background) {
    background = context.tools.loadConfiguration(*worldFile.background, &view(), {.noBody = true});
  } else {
    scenery = std::make_unique<SelectionScenery>(context.app, context.spriteLoader, view());
    scenery->start();
  }

  auto& button = context.tools.loadObjectWithConfiguration(selectionBackButton(), &view());
  button.events().addListener("clicked", button.ownerId(), [this](const engine::Event&) {
    goBack();
    return false;
  });
  back = button;

  touchListener = view().events().addListener("touch", ownerId(), [this](const engine::Event& touch) {
    return onTouch(touch);
  });
  addLevels();

  // Three stars for each level in the file, locked ones and those with `hideStar` included: 15
  // levels give a total of 45.
  const auto total = static_cast<long long>(worldFile.levels.size() * 3);
  counter = font->write(view(), fmt::format("{}/{}", static_cast<long long>(context.databaseHelper.getWorldNbStars(selectedWorld)), total),
                        245, 28);
  context.tools.loadObjectWithConfiguration(counterStar(), &view());
  context.app.scenes().purgeScene("levelScene");
}

void LevelSelectionScene::addLevels() {
  const auto states = context.databaseHelper.getLevelState(selectedWorld);
  int position = 0;
  for (const LevelDefinition& entry : worldFile.levels) {
    // Locked levels count too, so places and printed numbers follow the order of the file.
    ++position;
    const LevelGridPlace place = placeOf(position);
    const auto state = states.find(entry.id);
    // A level without a stored state is treated as locked. The check against `end()` must come
    // first, because the next condition dereferences the iterator.
    const bool open = state != states.end() && state->second.isLocked == false &&
                      hasLevelModule(selectedWorld, entry.id);
    auto& tile = context.tools.loadObjectWithConfiguration(open ? entry.imgUnlocked : entry.imgLocked, &view());
    tile.setPosition(place.x, place.y);
    level.emplace_back(tile);
    if (!open) continue;
    auto& number = view().emplace<engine::Text>(std::to_string(position), "Neuropol", 22);
    number.setPosition(place.x, place.y - 4);
    touchable.push_back({place.x, place.y, entry.id});
    // Reached only for open levels, so `state` is a real entry here; a missing star count is taken
    // as 0.
    if (!entry.hideStar) addStars(place.x, place.y, state->second.nbStar.value_or(0));
  }
}

void LevelSelectionScene::addStars(float x, float y, double nbStar) {
  for (int k = 1; k <= 3; ++k) {
    // With `nbStar` at 2, the stars for k = 1 and 2 are lit and the third is off.
    auto& star = context.tools.loadObjectWithConfiguration(miniStar(nbStar >= k), &view());
    // The three stars sit at x - 10, x + 2 and x + 14, below the middle of the tile.
    star.setPosition(x - 10 + 12 * static_cast<float>(k - 1), y + 20);
    stars.emplace_back(star);
  }
}

bool LevelSelectionScene::onTouch(const engine::Event& touch) {
  if (touch.getText("phase") != "ended" || selecting) return false;
  const Point point{static_cast<float>(touch.getNumber("x")), static_cast<float>(touch.getNumber("y"))};
  for (const TapTarget& target : touchable) {
    // Neighbours are 61 apart across and 70 down, more than twice the radius of 30, so a point can
    // match one target at most and the order of the list doesn't matter.
    if (distance(point, {target.x, target.y}) >= TAP_RADIUS) continue;
    // One selection per visit: taps during the blink start no second change.
    selecting = true;
    // Stored before the blink starts, because the scene change happens in the blink's callback and
    // the level must be known by then.
    context.gameConfiguration.runtimeConfiguration.currentLevel = target.levelId;
    context.tools.blink(&view(), [this] {
      context.app.scenes().gotoScene("levelScene", {engine::SceneEffect::FADE, 400, {}});
    });
    playSound(context.app, "stamp");
    return false;
  }
  return false;
}

void LevelSelectionScene::goBack() {
  context.app.scenes().gotoScene("worldSelectionScene", {engine::SceneEffect::FADE, 200, {}});
}

// Empty references are left out, so the result can be shorter than `level`.
std::vector<engine::Image*> LevelSelectionScene::tiles() const {
  std::vector<engine::Image*> out;
  for (const auto& tile : level) {
    if (tile) out.push_back(tile.get());
  }
  return out;
}

std::vector<engine::Image*> LevelSelectionScene::miniStars() const {
  std::vector<engine::Image*> out;
  for (const auto& star : stars) {
    if (star) out.push_back(star.get());
  }
  return out;
}

void LevelSelectionScene::exitScene() { backKey.stop(); }

void LevelSelectionScene::didExitScene() {
  if (auto* button = back.get()) destroyButton(context.tools, *button);
  // The listener sits on the view's events, so it can be removed only while there is a view.
  if (hasView()) view().events().removeListener(touchListener);
  touchListener = {};
  for (const auto& star : stars) {
    if (star) star->removeFromParent();
  }
  for (const auto& tile : level) {
    if (tile) tile->removeFromParent();
  }
  stars.clear();
  level.clear();
  touchable.clear();
  // Only stopped here; `destroyScene` removes it and frees the object.
  if (scenery) scenery->stop();
  // Every visit builds the screen afresh. This destroys the scene: nothing may follow.
  context.app.scenes().removeScene(NAME);
}

// Stops the back key again, so that listening also ends if the scene is destroyed without having
// been exited.
void LevelSelectionScene::destroyScene() {
  backKey.stop();
  if (scenery) scenery->remove();
  scenery.reset();
  if (auto* picture = background.get()) context.tools.destroyObject(*picture);
  font.reset();
}

}  // namespace game
