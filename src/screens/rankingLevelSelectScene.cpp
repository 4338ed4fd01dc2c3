/*
 * Shows a world's levels as a grid and turns a tap on an open one into a visit to that level's
 * hub. The background, back picture and header are made once in createScene, while the tiles,
 * numbers and touch targets are rebuilt on each entry and removed on exit. A pick stores the level
 * and world in the shared runtime configuration, blinks the view and then changes scene. The
 * selecting flag holds off further taps from a pick or a back press until the next entry.
 */
#include "screens/rankingLevelSelectScene.hpp"

#include "core/planeGeometry.hpp"
#include "engine/core/log.hpp"
#include "engine/display/image.hpp"
#include "engine/display/stage.hpp"
#include "engine/display/text.hpp"
#include "online/leaderboardIds.hpp"
#include "screens/levelSelectionScene.hpp"
#include "screens/platformScene.hpp"
#include "screens/soundRequest.hpp"

#include <charconv>

namespace game {
namespace {

// The `world` parameter as a world of the game, given as text or number.
std::optional<int> worldOf(const engine::Event& params) {
  int world = 0;
  // A number loses its fraction, so 2.7 becomes world 2; text must be a whole number by itself.
  if (const auto* value = params.find("world"); value && std::holds_alternative<double>(*value)) {
    world = static_cast<int>(std::get<double>(*value));
  } else {
    const std::string text = params.getText("world");
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), world);
    // Requiring the parse to end at the text's end rejects "3a", which from_chars alone would read
    // as 3. Empty text fails too, which covers a missing parameter.
    if (failed != std::errc() || end != text.data() + text.size()) return std::nullopt;
  }
  if (world < 1 || world > GameConfiguration::NB_WORLD) return std::nullopt;
  return world;
}

}  // namespace

// The back key and the tap on the back zone share one handler, so both lead to the same place.
RankingLevelSelectScene::RankingLevelSelectScene(Context& context)
    : context(context), backKey(context.app.runtime(), [this] { backButtonClicked(); }) {}

void RankingLevelSelectScene::createScene(const engine::Event&) {
  view().emplace<engine::Image>("gfx/online/background_ranking.png", engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT)
      .setPosition(engine::CONTENT_WIDTH / 2, engine::CONTENT_HEIGHT / 2);
  // The back zone's picture; the zone itself is read from the touches of the view.
  view().emplace<engine::Image>("worlds/common/bt_back_off.png", 79, 82).setPosition(BACK_ZONE.x, BACK_ZONE.y);
  auto& shown = view().add(context.spriteLoader.getSpriteFact(HEADER_SHEET).newSpriteGroup());
  shown.setPosition(210, 27);
  header = shown;
}

void RankingLevelSelectScene::willEnterScene(const engine::Event& params) {
  const auto asked = worldOf(params);
  if (!asked) engine::log::warn("ranking levels: no world of the game given ('{}'); showing world 1", params.getText("world"));
  selectedWorld = asked.value_or(1);
  // Coming back from its own hub, which knows no opener, the grid keeps the one it had.
  if (params.has("back")) back = params.getText("back");
  // Both a pick and a back press leave this true, so without the reset a second visit would ignore
  // taps.
  selecting = false;
  // The previous file can be replaced here because didExitScene has already destroyed the tiles
  // that pointed into it. The new one must be stored in the member before addLevels builds tiles
  // from it.
  worldFile = loadWorldFile(std::to_string(selectedWorld));
  addLevels(worldFile.levels);
  if (auto* shown = header.get()) shown->play("online_header");
  // This listener belongs to the scene rather than to one visit, so didExitScene has to remove it
  // by its id.
  touchListener = view().events().addListener("touch", ownerId(), [this](const engine::Event& touch) { return onTouch(touch); });
  backKey.listen();
}

void RankingLevelSelectScene::addLevels(const std::vector<LevelDefinition>& levels) {
  const auto states = context.databaseHelper.getLevelState(selectedWorld);
  int position = 0;
  for (const LevelDefinition& entry : levels) {
    // Locked levels count too: with level 2 locked, the third tile still sits in the third place
    // and shows 3.
    ++position;
    const LevelGridPlace place = LevelSelectionScene::placeOf(position);
    // A level with no stored state counts as locked.
    const auto state = states.find(entry.id);
    // As on the level list, a level whose data does not ship stays locked.
    const bool open = state != states.end() && state->second.isLocked == false && hasLevelModule(selectedWorld, entry.id);
    auto& tile = context.tools.loadObjectWithConfiguration(open ? entry.imgUnlocked : entry.imgLocked, &view());
    tile.setPosition(place.x, place.y);
    // Locked tiles are remembered as well, for removal on exit; the number and the touch target
    // are for open levels alone.
    levelTiles.emplace_back(tile);
    if (!open) continue;
    auto& number = view().emplace<engine::Text>(std::to_string(position), "Neuropol", 22);
    number.setPosition(place.x, place.y - 4);
    levelNumbers.emplace_back(number);
    touchable.push_back({{place.x, place.y}, entry.id});
  }
}

bool RankingLevelSelectScene::onTouch(const engine::Event& touch) {
  if (touch.getText("phase") != "ended" || selecting) return false;
  const Point point{static_cast<float>(touch.getNumber("x")), static_cast<float>(touch.getNumber("y"))};
  // The back zone is tested before the levels, so it wins where they overlap. A tap at (60, 460)
  // is 15 and 20 units off its centre, a distance of 25, and goes back; at exactly 30 it would
  // miss.
  if (distance(point, {BACK_ZONE.x, BACK_ZONE.y}) < TAP_RADIUS) {
    backButtonClicked();
    return true;
  }
  // With overlapping circles the first target in level order is taken, not the nearest.
  for (const Target& target : touchable) {
    if (distance(point, {target.place.x, target.place.y}) >= TAP_RADIUS) continue;
    playSelectAnimation(target.levelId);
    return true;
  }
  return false;
}

void RankingLevelSelectScene::playSelectAnimation(const std::string& levelId) {
  selecting = true;  // one pick per visit: taps during the blink change nothing
  auto& runtime = context.gameConfiguration.runtimeConfiguration;
  runtime.currentLevel = levelId;
  // The hub's goBack also reads this world, to reopen the same grid.
  runtime.setSelectedWorld(selectedWorld);  // the hub's way to the level list opens this world
  requestEffect(context.app.runtime(), "stamp");
  // levelId refers to a string inside touchable, which didExitScene clears, so the callback holds
  // its own copy. The hub gets no back parameter and therefore returns here instead of to this
  // grid's opener.
  context.tools.blink(&view(), [this, levelId] {
    engine::SceneChange change{engine::SceneEffect::FADE, HUB_FADE_MS, {}};
    change.params.set("world", std::to_string(selectedWorld));
    change.params.set("leaderboardId", levelIdToLeaderboardId(levelId));
    context.app.scenes().gotoScene(PlatformScene::NAME, std::move(change));
  });
}

void RankingLevelSelectScene::backButtonClicked() {
  // Taps are ignored from here on, so none can start a pick during the fade.
  selecting = true;
  if (!back.empty()) {
    context.app.scenes().gotoScene(back, {engine::SceneEffect::FADE, PlatformScene::OPEN_FADE_MS, {}});
    return;
  }
  openLevelList(context);
}

std::vector<engine::DisplayObject*> RankingLevelSelectScene::tiles() const {
  std::vector<engine::DisplayObject*> out;
  // A reference whose object is gone is skipped, so the result holds no null but may be shorter
  // than levelTiles.
  for (const auto& tile : levelTiles) {
    if (auto* shown = tile.get()) out.push_back(shown);
  }
  return out;
}

std::vector<engine::Text*> RankingLevelSelectScene::numbers() const {
  std::vector<engine::Text*> out;
  for (const auto& number : levelNumbers) {
    if (auto* shown = number.get()) out.push_back(shown);
  }
  return out;
}

// The tiles go back through tools, which made them, while the numbers were put straight into the
// view and are just removed. The opener in back is kept on purpose for a return from the hub.
void RankingLevelSelectScene::didExitScene() {
  for (const auto& tile : levelTiles) {
    if (auto* shown = tile.get()) context.tools.destroyObject(*shown);
  }
  for (const auto& number : levelNumbers) {
    if (auto* shown = number.get()) shown->removeFromParent();
  }
  levelTiles.clear();
  levelNumbers.clear();
  touchable.clear();
  if (hasView()) view().events().removeListener(touchListener);
  touchListener = {};
  backKey.stop();
}

void RankingLevelSelectScene::destroyScene() {
  backKey.stop();
  // The header leaves the view before the sheet it was made from is disposed of.
  if (auto* shown = header.get()) shown->removeFromParent();
  header = {};
  context.spriteLoader.disposeSpriteFact(HEADER_SHEET);
}

}  // namespace game
