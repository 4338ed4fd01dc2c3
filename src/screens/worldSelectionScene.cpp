/*
 * Shows the worlds as pages of a sliding board, followed by one promotional page, and leads to the
 * level selection when an open world is tapped. createScene builds the lasting parts;
 * willEnterScene adds the listeners, star counter and rank request of one visit, and didExitScene
 * takes them back. A locked world opens when the player slides to its page with enough stars, so
 * the star total and the world states are read afresh on each entry. The visit number and the
 * `eventSet` flag tie late answers to the visit that asked.
 */
#include "screens/worldSelectionScene.hpp"

#include "core/levelIds.hpp"
#include "engine/core/log.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/stage.hpp"
#include "engine/display/text.hpp"
#include "engine/json/values.hpp"
#include "screens/mainScene.hpp"
#include "screens/selectionParts.hpp"
#include "screens/worldPage.hpp"

#include <nlohmann/json.hpp>

namespace game {
namespace {

// The same name loads the sheet in createScene and disposes of it in destroyScene.
constexpr const char* MASCOT_SHEET = "sprites.character";

// The last page's full-screen picture stands on the screen's centre, so it covers the whole
// screen (15 points lower, it left a strip of sky above it).
const nlohmann::json& promotionalPicture() {
  // The board stands at BOARD_Y and the picture's y is relative to it, so BOARD_Y is subtracted
  // here and the two add up to half the screen's height.
  static const nlohmann::json PICTURE = {{"img", "worlds/common/moar_money.png"}, {"width", engine::CONTENT_WIDTH},
                                         {"height", engine::CONTENT_HEIGHT}, {"x", 160},
                                         {"y", engine::CONTENT_HEIGHT / 2 - WorldSelectionScene::BOARD_Y}};
  return PICTURE;
}

const nlohmann::json& discoverButton() {
  static const nlohmann::json BUTTON = {
      {"img", "worlds/common/bt_discover_more_games.png"}, {"width", 192}, {"height", 64}, {"x", 160}, {"y", 30}};
  return BUTTON;
}

// Placed in the view, not on the board, so it stays put beside the star counter while the pages
// slide.
const nlohmann::json& starPicture() {
  static const nlohmann::json STAR = {
      {"img", "worlds/common/big_star_scoring.png"}, {"width", 34}, {"height", 36}, {"x", 295}, {"y", 28}};
  return STAR;
}

}  // namespace

WorldSelectionScene::WorldSelectionScene(Context& context, ScreenServices services)
    : context(context), services(std::move(services)), backKey(context.app.runtime(), [this] { goBack(); }) {}

void WorldSelectionScene::createScene(const engine::Event&) {
  font = context.fonts.newFont(selectionFont(26, 15, true));
  worldsDefinition = loadWorldList(GameConfiguration::worldsDefinitionFile());
  // The scenery goes into the view first, since it builds on top of what is there and must lie
  // under the board and buttons.
  scenery = std::make_unique<SelectionScenery>(context.app, context.spriteLoader, view());

  springBoard = SpringBoard::newSpringBoard(
      context.app, context.tools,
      {.x = 0, .y = BOARD_Y, .superGroup = &view(), .pageSpace = 260, .showPages = true,
       .pagesConfiguration = PageDotsConfiguration{"worlds/page.png", 16, 14, 0, 160, 152}});
  // Needs both the world list and the board made above, which it uses without a check.
  buildPages();

  auto& button = context.tools.loadObjectWithConfiguration(selectionBackButton(), &view());
  button.events().addListener("clicked", button.ownerId(), [this](const engine::Event&) {
    goBack();
    return false;
  });
  back = button;

  auto& mascot = view().add(context.spriteLoader.getSpriteFact(MASCOT_SHEET).newSpriteGroup());
  mascot.setPosition(287, 360);
  mascot.play("character");
  plumo = mascot;
  lines = context.tools.addBlackLines();
  context.tools.loadObjectWithConfiguration(starPicture(), &view());
}

// Page numbers start at 1 and follow the order of the world list. An id that gives no world number
// counts as 0 stars.
void WorldSelectionScene::buildPages() {
  SpringBoard& board = *springBoard.get();
  worldStates = context.databaseHelper.getWorldsStates();
  int page = 0;
  for (const WorldDefinition& world : worldsDefinition) {
    ++page;
    const auto worldNumber = parseWorld(world.id);
    const double stars = worldNumber ? context.databaseHelper.getTotalNbStars(*worldNumber) : 0;
    engine::Group& group = loadWorldPage(context.tools, context.fonts, world, worldStates, stars, board);
    if (isWorldLocked(worldStates, world.id)) {
      // A locked page gets no touchable zone and no static element, so it can be slid to but not
      // tapped.
      board.addDisplayObject(group, page, std::nullopt, world.id);
      continue;
    }
    board.addDisplayObject(group, page, world.touchableZone, world.id);
    if (world.plumo) board.addStaticElement(*world.plumo, page);
  }
  // One page after the last world: with 5 worlds listed it is page 6. The backing, the picture and
  // the discover button are all added under this number.
  const int promotional = page + 1;
  if (!services.hasStoreRating()) {
    // A dimmed page over white reads as faded, not as the pages behind it showing through.
    const nlohmann::json& picture = promotionalPicture();
    auto& backing = board.emplace<engine::Rect>(engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT);
    backing.setPosition(picture.at("x").get<float>(), picture.at("y").get<float>());
    board.addDisplayObject(backing, promotional);
  }
  auto& rating = context.tools.loadObjectWithConfiguration(promotionalPicture(), &board);
  if (!services.hasStoreRating()) rating.setAlpha(MainScene::OFFLINE_ALPHA);
  ratingPage = rating;
  board.addDisplayObject(rating, promotional,
                         nlohmann::json{{"type", "rate"}, {"x", 75}, {"y", -35}, {"w", 192}, {"h", 64}});
  // Without the service the button is only dimmed. Its zone stays on the page, and
  // onElementTouched asks the service again before it acts.
  auto& discover = context.tools.loadObjectWithConfiguration(discoverButton(), &board);
  if (!services.hasMoreInfo()) discover.setAlpha(MainScene::OFFLINE_ALPHA);
  moreGames = discover;
  board.addDisplayObject(discover, promotional,
                         nlohmann::json{{"type", "moregames"}, {"x", 75}, {"y", -2}, {"w", 192}, {"h", 64}});
}

void WorldSelectionScene::willEnterScene(const engine::Event&) {
  // A second call before didExitScene changes nothing; otherwise the board's listeners would be
  // added twice and the first handles lost.
  if (eventSet) return;
  backKey.listen();
  eventSet = true;
  ++visit;
  SpringBoard* board = springBoard.get();
  // The board takes touches only after this delay. It is looked up again when the timer fires, as
  // it may be gone by then.
  armTimer = context.app.timers().performWithDelay(ownerId(), ARM_DELAY_MS, [this] {
    if (auto* armed = springBoard.get()) armed->setEventListener();
  });
  // The total, the listeners and the states are all in place before changePage below, so a page
  // change it announces is judged with this visit's values.
  nbStars = context.databaseHelper.getTotalNbStars();
  if (board) {
    touchedListener = board->events().addListener("elementTouched", ownerId(), [this](const engine::Event& e) {
      if (const auto* zone = e.getJson("touchable")) onElementTouched(*zone);
      return false;
    });
    pageListener = board->events().addListener("springBoardPageChanged", ownerId(), [this](const engine::Event& e) {
      onPageChanged(static_cast<int>(e.getNumber("page")));
      return false;
    });
  }
  worldStates = context.databaseHelper.getWorldsStates();
  // The unlocked world is taken from the runtime configuration even when there is no board to
  // move.
  if (const auto unlocked = context.gameConfiguration.runtimeConfiguration.takeNewWorldUnlocked(); unlocked && board) {
    board->changePage(*unlocked - 1);
  }
  // Three stars for each level make the total. The cast prints the count without decimals, as the
  // font has glyphs only for digits and "/".
  starsText = font->write(view(), fmt::format("{}/{}", static_cast<long long>(nbStars), GameConfiguration::NB_LEVEL * 3),
                          270, 28);
  scenery->start();
  context.app.scenes().purgeScene("levelScene");

  // Copied into the callback, because the member has moved on if the player leaves and returns
  // before the answer: a request from visit 3 is then compared with 4 and dropped.
  const int thisVisit = visit;
  services.getRanksForLeaderboard("global", ownerId(), [this, thisVisit](const nlohmann::json& answer) {
    showRank(answer, thisVisit);
  });
}

// The visit number alone is not enough: between leaving and the next entry it is still the same,
// and there the cleared `eventSet` stops the answer.
void WorldSelectionScene::showRank(const nlohmann::json& answer, int answeredVisit) {
  // A late answer, for a visit that has ended, is dropped.
  if (answeredVisit != visit || !eventSet || !hasView()) return;
  const auto* ranks = engine::json::find(answer, "ranks");
  const auto* geo = ranks ? engine::json::find(*ranks, "geo") : nullptr;
  if (!geo || !geo->is_array() || geo->empty()) return;
  // Removed only once the new answer has proved to hold entries, so an empty answer leaves the box
  // as it was.
  if (auto* old = rankGroup.get()) old->removeFromParent();
  const nlohmann::json& last = geo->back();
  std::string rank;
  // A string is taken as it is, since dump() would keep its quotes; a number such as 42 is dumped
  // to "42". Without a rank the box shows its title and no number.
  if (const auto* value = engine::json::find(last, "rank")) rank = value->is_string() ? value->get<std::string>() : value->dump();

  auto& box = view().emplace<engine::Group>();
  auto& picture = box.emplace<engine::Image>("gfx/ranking_box.png", 172, 56);
  auto& title = box.emplace<engine::Text>("Global Ranking", "DIN-Black", 13);
  title.setColor(engine::Color::rgb255(53, 53, 53));
  title.setPosition(18, -8);
  auto& number = box.emplace<engine::Text>(rank, "DIN-Black", 13);
  number.setColor(engine::Color::rgb255(51, 151, 1));
  // Anchored at its right end, so a longer rank grows to the left and stays inside the picture,
  // whose right edge is at 86.
  number.setAnchor(1, 0.5f);
  number.setPosition(64, 8);
  // The children are placed around the box's centre. Half of 172 by 56 gives x 86 and y 28 + 7 =
  // 35, which puts the picture against the left edge, 7 points from the top.
  box.setPosition(picture.width() / 2, picture.height() / 2 + 7);
  box.events().addListener("touch", box.ownerId(), [this](const engine::Event& touch) {
    if (touch.getText("phase") == "ended") services.showLeaderboard("global");
    return true;
  });
  rankGroup = box;
}

void WorldSelectionScene::onPageChanged(int page) {
  // Page 1 is not opened this way, and pages past the last world, such as the promotional one,
  // have no world to open. The next check keeps the index inside the list when fewer worlds are
  // defined than NB_WORLD.
  if (page <= 1 || page > GameConfiguration::NB_WORLD) return;
  if (page > static_cast<int>(worldsDefinition.size())) return;
  const WorldDefinition& world = worldsDefinition[static_cast<std::size_t>(page - 1)];
  // Reaching the exact requirement is enough: a world that needs 30 stars stays locked at 29 and
  // opens at 30. Once it is open, sliding back to it does nothing more.
  if (nbStars < world.requiredStar || !isWorldLocked(worldStates, world.id)) return;
  SpringBoard* board = springBoard.get();
  if (!board) return;
  context.databaseHelper.unlockWorld(page);
  context.databaseHelper.unlockLevel(makeLevelId(page, 1));
  // Read again before the page is rebuilt, because loadWorldPage picks the open or the locked look
  // from these states.
  worldStates = context.databaseHelper.getWorldsStates();
  engine::Group& open = loadWorldPage(context.tools, context.fonts, world, worldStates, std::nullopt, *board);
  // Replaces the locked page and gives it the touchable zone that buildPages withheld.
  board->changePageDisplayObject(open, world.id, page, world.touchableZone);
}

// The promotional zones are told apart by their type; any other zone is treated as a world and
// must name its folder.
void WorldSelectionScene::onElementTouched(const nlohmann::json& zone) {
  const std::string type = engine::json::getString(zone, "type", "");
  if (type == "rate") {
    if (services.hasStoreRating()) services.openStoreRating();
    return;
  }
  if (type == "moregames") {
    if (services.hasMoreInfo()) services.showMoreInfo();
    return;
  }
  const std::string folder = engine::json::getString(zone, "folder", "");
  // Selects the world and also tells whether the folder is a known one. It comes before the sound
  // and the scene change, so a refused folder leaves the player here with only a warning.
  if (!context.gameConfiguration.runtimeConfiguration.setSelectedWorld(folder)) {
    engine::log::warn("world selection: zone folder '{}' is no world", folder);
    return;
  }
  engine::Event sound("playSound");
  sound.set("sound", "UIbuttonPushed");
  context.app.runtime().dispatch(sound);
  context.app.scenes().gotoScene("levelSelectionScene", {engine::SceneEffect::FADE, 120, {}});
}

// Shared by the back button and the back key, so both leave the same way.
void WorldSelectionScene::goBack() {
  context.app.scenes().gotoScene("mainScene", {engine::SceneEffect::FADE, 200, {}});
}

void WorldSelectionScene::exitScene() { backKey.stop(); }

// Undoes willEnterScene, leaving the board, mascot and scenery built for the next visit. The timer
// is cancelled so that it cannot arm the board after the screen is left.
void WorldSelectionScene::didExitScene() {
  if (auto* box = rankGroup.get()) box->removeFromParent();
  rankGroup.reset();
  context.app.timers().cancel(armTimer);
  if (auto* board = springBoard.get()) {
    board->unsetEventListener();
    board->events().removeListener(touchedListener);
    board->events().removeListener(pageListener);
  }
  // The handles are emptied with the listeners they stood for; the next entry stores new ones.
  touchedListener = {};
  pageListener = {};
  if (auto* counter = starsText.get()) counter->removeFromParent();
  starsText.reset();
  // Lets the next willEnterScene run, and makes showRank drop answers that arrive in between.
  eventSet = false;
  if (scenery) scenery->stop();
}

void WorldSelectionScene::destroyScene() {
  // The key and the timer are stopped here too, so destroying the scene does not depend on an exit
  // having come first.
  backKey.stop();
  context.app.timers().cancel(armTimer);
  if (auto* button = back.get()) destroyButton(context.tools, *button);
  if (auto* board = springBoard.get()) board->dispose();
  context.spriteLoader.disposeSpriteFact(MASCOT_SHEET);
  context.tools.removeBlackLines(lines);
  lines.clear();
  if (auto* mascot = plumo.get()) mascot->removeFromParent();
  // The pictures are taken out of the view before the object that keeps their references is let
  // go.
  if (scenery) scenery->remove();
  scenery.reset();
  font.reset();
}

}  // namespace game
