/*
 * Builds a level's objects into a group, keeps them in one LevelState, and frees them when the
 * next level comes. loadLevel first reads and checks the new level while the old one still stands,
 * then frees the old objects, builds the new ones, applies saved positions and shows the result.
 * The launcher, and a background with the same image, are carried over from level to level. Blocks
 * point into the JSON tree of their level, so that tree is held until they have been destroyed.
 * The getters answer from the state and the current level data, with an empty result when these
 * are missing.
 */
#include "play/levelLoader.hpp"

#include "blocks/kindRegistry.hpp"
#include "core/context.hpp"
#include "core/levelIds.hpp"
#include "engine/core/log.hpp"
#include "engine/display/stage.hpp"
#include "engine/json/values.hpp"
#include "play/draggableHandler.hpp"
#include "play/levelSheets.hpp"

#include <cmath>

namespace game {
namespace {

namespace json = engine::json;

// Walks the whole tree at any depth and collects the sheets it names. Cage and bomb blocks add a
// sheet by their kind, whether or not their configuration mentions it.
void collectKeptSheets(const nlohmann::json& node, std::set<std::string, std::less<>>& keep) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if (key == "spriteSheetName" && value.is_string()) keep.insert(value.get<std::string>());
      if (key == "logicFile" && value == "blocks.cageBlock") keep.insert("sprites.spikes");
      if (key == "logicFile" && value == "blocks.bombBlock") keep.insert("sprites.explode");
      collectKeptSheets(value, keep);
    }
  } else if (node.is_array()) {
    for (const auto& value : node) collectKeptSheets(value, keep);
  }
}

// Takes the top left corner, while the rectangle is placed by its centre: y 810 with a height of
// 30 gives a centre at 825.
engine::Rect& addBar(engine::Group& group, float x, float y, float w, float h, engine::Color fill) {
  auto& bar = group.emplace<engine::Rect>(w, h);
  bar.setPosition(x + w / 2, y + h / 2);
  bar.fill = fill;
  return bar;
}

}  // namespace

LevelLoader::LevelLoader(Context& context) : context(context) {}

LevelLoader::~LevelLoader() {
  // Passing no next level drops the background and the launcher too, along with the state itself.
  if (state) freeRessources(nullptr);
}

// These sheets stay loaded over a level change even when the next level does not name them. The
// set is built once, on the first call.
const std::set<std::string, std::less<>>& LevelLoader::alwaysKeptSheets() {
  static const std::set<std::string, std::less<>> KEPT = {
      "sprites.orb_blowup",   "sprites.pick_texts",  "sprites.FX_teleport",   "sprites.timer_blue",
      "sprites.timer_green", "sprites.timer_purple", "sprites.timer_red", "sprites.timer_yellow"};
  return KEPT;
}

bool LevelLoader::loadLevel(int world, std::string_view levelId, engine::Group& group,
                            const std::vector<SimpleRecord>* positions) {
  return loadLevel(getLevelPath(world, levelId), group, positions);
}

// A refusal before freeRessources leaves the old level in place and playable. After that point the
// old objects are gone, so a failed build ends with no current level.
bool LevelLoader::loadLevel(std::string_view moduleName, engine::Group& group,
                            const std::vector<SimpleRecord>* positions) {
  auto read = loadLevelData(moduleName, context.kinds);
  if (!read) {
    engine::log::error("level refused: {}", read.error());
    return false;
  }
  if (auto sheets = checkLevelSheets(read->json(), context.spriteLoader); !sheets) {
    engine::log::error("level refused: {}: {}", moduleName, sheets.error());
    return false;
  }
  // The position may be missing only when a launcher is left from an earlier level, so
  // state->launcher is never null once the build has succeeded.
  if (!read->launcherPosition && !(state && state->launcher)) {
    engine::log::error("level refused: {}: launcherPosition: is required", moduleName);
    return false;
  }
  auto next = std::make_shared<const LevelData>(std::move(*read));
  // This may let go of the old level data, yet the old blocks can still be destroyed after it,
  // because builtTree holds their tree.
  current = next;
  freeRessources(next.get());
  // Compared again after the build: a sheet missed on the way refuses the level even though
  // build() itself returned true.
  const auto missedSheets = context.spriteLoader.missedSheets();
  if (!build(*next, group) || context.spriteLoader.missedSheets() != missedSheets) {
    engine::log::error("level refused: {}: not built, freed what was built", moduleName);
    // The background is removed here by hand, since freeObjects leaves it alone. Without this a
    // half-built level would leave its picture in the group.
    if (auto* background = state->background.get()) context.tools.destroyObject(*background);
    state->background.reset();
    state->backgroundImage.clear();
    freeObjects();
    current.reset();
    return false;
  }
  // Saved positions are matched against built blocks, so they can be applied only now, and they
  // are in place before "showBlock" is sent.
  if (positions) setBlockPosition(*positions);
  state->blackLines = context.tools.addTopBlackLines();
  context.app.runtime().dispatch(engine::Event("showBlock"));
  state->launcher->show();
  return true;
}

// Objects enter the group in the order of these calls. On false, what was built so far stays in
// the state, where loadLevel frees it.
bool LevelLoader::build(const LevelData& level, engine::Group& group) {
  const nlohmann::json& tree = level.json();
  LevelState& s = *state;
  // Set before anything is built, so the tree also outlives the blocks of a build that fails
  // halfway.
  s.builtTree = level.tree;
  auto& tools = context.tools;
  // A background still present here was kept by freeRessources and is not built again. A new one
  // gets its own hold on the tree, because it may outlast the other objects of this level.
  if (const auto* background = json::find(tree, "background"); background && !s.background) {
    s.background = tools.loadObjectWithConfiguration(*background, &group);
    s.backgroundTree = level.tree;
    s.backgroundImage = json::getString(*background, "img", "");
  }
  if (const auto* border = json::find(tree, "leftBorder")) s.leftBorder = tools.loadObjectWithConfiguration(*border, &group);
  if (const auto* border = json::find(tree, "rightBorder")) {
    auto& right = tools.loadObjectWithConfiguration(*border, &group);
    // The border has to be loaded first, as its width sets its place: its centre goes half a width
    // in from the right edge of the content, rounded down.
    right.setX(std::floor(engine::CONTENT_WIDTH - right.width() * 0.5f));
    s.rightBorder = right;
  }
  if (!buildDrawables(json::find(tree, "backDrawables"), s.backDrawables, group)) return false;
  if (const auto* footer = json::find(tree, "footer")) {
    s.footer = std::make_unique<LevelFurniture>(context, *footer, &group);
    s.footer->objectType = "Wall";
    if (const auto* deaths = json::find(*footer, "deathSprites"); deaths && deaths->is_array()) {
      for (const auto& entry : *deaths) s.deathSprites.emplace_back(tools.loadConfiguration(entry, &group));
    }
  }
  if (const auto* fallables = json::find(tree, "fallables")) {
    for (const auto& entry : *fallables) s.fallables.emplace_back(tools.loadObjectWithConfiguration(entry, &group));
  }
  const auto* laser = json::find(tree, "killerLaser");
  // There are three cases: without the key a translucent bar is added as the door, an empty list
  // adds neither door nor beam, and a filled list gives beams, with a first position read from the
  // configuration.
  if (!laser) {
    s.door = addBar(group, 0, 810, engine::CONTENT_WIDTH, 30, engine::Color::rgb255(255, 255, 255, 150));
  } else if (!laser->empty()) {
    s.killerLaserPosition = static_cast<float>(json::getNumber((*laser)[0], "y", 0));
  }
  // A launcher that was carried over stays where it is, even if this level names another position.
  if (level.launcherPosition && !s.launcher) {
    s.launcher = std::make_unique<LauncherObject>(context, level.launcherPosition->x, level.launcherPosition->y, &group);
  }
  s.hasKillerLaser = level.hasKillerLaser;
  if (!buildDrawables(json::find(tree, "drawables"), s.drawables, group)) return false;
  if (laser) {
    s.killerLaser.clear();
    for (const auto& entry : *laser) s.killerLaser.emplace_back(tools.loadSpriteWithConfiguration(entry, &group));
    // The y of the built sprite replaces the one read from the configuration above.
    if (!s.killerLaser.empty()) s.killerLaserPosition = s.killerLaser.front()->y();
  }
  if (const auto* triggerables = json::find(tree, "triggerables")) {
    for (const auto& entry : *triggerables) {
      const auto* factory = context.kinds.find(json::getString(entry, "logicFile", ""));
      // A factory may be missing or return nothing; both end the build rather than leave a null in
      // the list.
      auto built = factory ? (*factory)(context, entry, &group) : nullptr;
      if (!built) return false;
      s.triggerables.push_back(std::move(built));
    }
  }
  return loadTiles(level, group);
}

// An absent or empty list adds nothing, not even the bars. Otherwise three black bars follow the
// items, just outside the content area: above, below and to the left.
bool LevelLoader::buildDrawables(const nlohmann::json* list, Drawables& into, engine::Group& group) {
  if (!list || list->empty()) return true;
  for (const auto& entry : *list) {
    auto item = std::make_unique<LevelFurniture>(context, entry, &group);
    if (!item->view()) return false;
    if (const auto* id = json::find(entry, "id"); id && id->is_string()) {
      // If two entries share an id, the later one is the one found by it.
      state->drawablesById[id->get<std::string>()] = *item->view();
    }
    into.items.push_back(std::move(item));
  }
  const auto black = engine::Color::rgb255(0, 0, 0);
  const float w = engine::CONTENT_WIDTH;
  const float h = engine::CONTENT_HEIGHT;
  into.bars.emplace_back(addBar(group, 0, -BAR_SIZE, w, BAR_SIZE, black));
  into.bars.emplace_back(addBar(group, 0, h, w, BAR_SIZE, black));
  into.bars.emplace_back(addBar(group, -BAR_SIZE, 0, BAR_SIZE, h, black));
  return true;
}

bool LevelLoader::loadTiles(const LevelData& level, engine::Group& group) {
  LevelState& s = *state;
  const float w = level.tileSize.x;
  const float h = level.tileSize.y;
  s.levelWidth = level.columns;
  s.levelHeight = level.rows;
  s.tileSize = level.tileSize;
  s.tiles.clear();
  // One slot is made for each cell up front, so a slot's index matches its cell even where nothing
  // is built.
  s.tiles.resize(level.cells.size());
  const std::string emptyTile = json::getString(level.json(), "emptyTile", "");
  for (int r = 0; r < level.rows; ++r) {
    for (int c = 0; c < level.columns; ++c) {
      const GridCell& cell = level.cell(r, c);
      TileSlot& slot = s.tiles[static_cast<std::size_t>(r * level.columns + c)];
      const auto [cellX, cellY] = level.cellCentre(r, c);
      if (cell.tileId <= 0) {
        // Without an image for empty tiles the slot stays blank, and getTile returns null for it.
        if (emptyTile.empty()) continue;
        auto& image = group.emplace<engine::Image>(emptyTile);
        image.setPosition(cellX, cellY);
        slot.emptyImage = image;
        continue;
      }
      const nlohmann::json& config = level.tileConfig(cell.tileId);
      const auto* factory = context.kinds.find(json::getString(config, "logicFile", ""));
      auto block = factory ? (*factory)(context, config, &group) : nullptr;
      if (!block || !block->view()) return false;
      // Kinds that take only their configuration (the bumpers) are built on the stage.
      if (block->view()->parent() != &group) group.reparent(*block->view());
      block->spriteId = cell.tileId;
      // The cell's own conf is applied after the block has been built from the configuration it
      // shares with other cells of the same id.
      if (cell.conf) block->setConfig(*cell.conf);
      if (!json::getBool(config, "ignorePosition", false)) {
        const float bw = static_cast<float>(json::getNumber(config, "w", w));
        const float bh = static_cast<float>(json::getNumber(config, "h", h));
        // The centre moves right by half the difference in width, whichever is the wider: in a
        // cell 60 wide, a block of 40 and one of 80 both land at cellX + 10, rounded down. The
        // next line does the same downwards.
        const float x = std::floor(cellX + std::fabs(w - bw) * 0.5f);
        const float y = std::floor(cellY + std::fabs(h - bh) * 0.5f);
        block->view()->setPosition(x, y);
        // Stored as well as shown, because getSerializedBlockPosition prefers the initial position
        // to the current one.
        block->setInitialPosition(x, y);
      }
      auto& drag = context.draggableHandler;
      // The three flags are independent, so one block can be registered under several of them.
      if (json::getBool(config, "draggable", false)) drag.addTarget(*block);
      if (json::getBool(config, "rotatable", false)) drag.addRotatable(*block);
      if (json::getBool(config, "isFixed", false)) drag.addFixed(*block);
      // Moving the pointer does not move the block, so the references just given to the draggable
      // handler still hold.
      slot.block = std::move(block);
    }
  }
  return true;
}

std::set<std::string, std::less<>> LevelLoader::keepSetFor(const LevelData& next) const {
  auto keep = alwaysKeptSheets();
  collectKeptSheets(next.json(), keep);
  return keep;
}

// Clears the way for the next level, or takes everything down when next is null. The order
// matters: the filter for sheets is set first, then objects are destroyed, then the filter is
// lifted.
void LevelLoader::freeRessources(const LevelData* next) {
  // Blocks destroyed at the previous change are deleted only now, so their memory lasts one change
  // longer than their display.
  released.clear();
  if (!state) {
    if (next) {
      state = std::make_unique<LevelState>();
      context.spriteLoader.clearDisposeHandler();
    }
    return;
  }
  if (next) {
    // The handler answers true for sheets the next level does not need. It owns its copy of the
    // set and so does not depend on next.
    context.spriteLoader.addDisposeHandler(
        [keep = keepSetFor(*next)](std::string_view sheet) { return !keep.contains(sheet); });
  }
  const auto* nextBackground = next ? json::find(next->json(), "background") : nullptr;
  // Two levels with the same background image share the object already shown. It then keeps its
  // old tree through backgroundTree while builtTree is released.
  const bool keepBackground = nextBackground && state->background &&
                              json::getString(*nextBackground, "img", "") == state->backgroundImage;
  if (!keepBackground) {
    if (auto* background = state->background.get()) context.tools.destroyObject(*background);
    state->background.reset();
    state->backgroundTree.reset();
    state->backgroundImage.clear();
  }
  freeObjects();
  if (next) {
    context.spriteLoader.clearDisposeHandler();
  } else {
    // The launcher is owned by the state and goes with it. In the other branch the state lives on,
    // which is what carries the launcher to the next level.
    state.reset();
  }
}

// Empties the state of a level's objects but leaves background and launcher untouched. Blocks are
// first told to destroy themselves and then parked in released rather than deleted. The state must
// exist.
void LevelLoader::freeObjects() {
  LevelState& s = *state;
  auto& tools = context.tools;
  for (TileSlot& slot : s.tiles) {
    if (slot.block) {
      slot.block->destroy();
      released.push_back(std::move(slot.block));
    }
    if (auto* image = slot.emptyImage.get()) image->removeFromParent();
  }
  s.tiles.clear();
  if (auto* door = s.door.get()) door->removeFromParent();
  s.door.reset();
  for (auto* ref : {&s.leftBorder, &s.rightBorder}) {
    if (auto* border = ref->get()) tools.destroyObject(*border);
    ref->reset();
  }
  if (s.footer) {
    s.footer->destroy();
    released.push_back(std::move(s.footer));
  }
  for (const auto& death : s.deathSprites) {
    if (auto* sprite = death.get()) tools.destroyObject(*sprite);
  }
  s.deathSprites.clear();
  s.drawablesById.clear();
  freeDrawables(s.drawables);
  for (const auto& beam : s.killerLaser) {
    // Beams were loaded as configured sprites and go back through the matching call, unlike the
    // borders and fallables.
    if (auto* sprite = beam.get()) tools.destroySpriteWithConfiguration(*sprite);
  }
  s.killerLaser.clear();
  freeDrawables(s.backDrawables);
  for (const auto& fallable : s.fallables) {
    if (auto* image = fallable.get()) tools.destroyObject(*image);
  }
  s.fallables.clear();
  for (auto& triggerable : s.triggerables) {
    triggerable->destroy();
    released.push_back(std::move(triggerable));
  }
  s.triggerables.clear();
  tools.removeBlackLines(s.blackLines);
  s.blackLines.clear();
  context.draggableHandler.removeAllTarget();
  // Only now may the previous level's configuration tree go (a kept background holds its own).
  s.builtTree.reset();
}

// The items are moved out one by one, which leaves null pointers behind, so the list is cleared
// before it can be read again.
void LevelLoader::freeDrawables(Drawables& list) {
  for (auto& item : list.items) {
    item->destroy();
    released.push_back(std::move(item));
  }
  list.items.clear();
  for (const auto& bar : list.bars) {
    if (auto* rect = bar.get()) rect->removeFromParent();
  }
  list.bars.clear();
}

// The blocks come row by row, left to right, without those whose view is gone. Saving and
// restoring both use this order.
std::vector<BlockObject*> LevelLoader::gridBlocks() const {
  std::vector<BlockObject*> blocks;
  if (!state) return blocks;
  for (const TileSlot& slot : state->tiles) {
    if (slot.block && slot.block->view()) blocks.push_back(slot.block.get());
  }
  return blocks;
}

// The result runs parallel to entries, with null where no block fits. Each block is given out
// once: two entries with id 4 get the first and the second movable block of tile 4, in grid order.
std::vector<BlockObject*> LevelLoader::blocksOfArrangement(const std::vector<SimpleRecord>& entries) const {
  const auto blocks = gridBlocks();
  std::vector<bool> taken(blocks.size(), false);
  std::vector<BlockObject*> placed;
  for (const SimpleRecord& entry : entries) {
    BlockObject* found = nullptr;
    if (const auto id = entry.find("id"); id != entry.end()) {
      for (std::size_t i = 0; i < blocks.size() && !found; ++i) {
        BlockObject& block = *blocks[i];
        // The cheap tests come first; a block without a configuration cannot be asked whether it
        // is draggable or rotatable.
        if (taken[i] || block.spriteId != id->second || !block.configuration) continue;
        if (!json::getBool(*block.configuration, "draggable", false) &&
            !json::getBool(*block.configuration, "rotatable", false)) {
          continue;
        }
        taken[i] = true;
        found = &block;
      }
    }
    placed.push_back(found);
  }
  return placed;
}

void LevelLoader::setBlockPosition(const std::vector<SimpleRecord>& entries) {
  const auto blocks = blocksOfArrangement(entries);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    BlockObject* block = blocks[i];
    if (!block) continue;
    const SimpleRecord& entry = entries[i];
    const auto x = entry.find("x");
    const auto y = entry.find("y");
    // Both coordinates are needed to move a block. They are rounded up, so 100.2 becomes 101,
    // while the angle further down is rounded down, so 45.7 becomes 45.
    if (x != entry.end() && y != entry.end()) {
      const float placedX = static_cast<float>(std::ceil(x->second));
      const float placedY = static_cast<float>(std::ceil(y->second));
      block->view()->setPosition(placedX, placedY);
      block->setInitialPosition(placedX, placedY);
    }
    if (const auto angle = entry.find("angle"); angle != entry.end()) {
      block->view()->setRotation(static_cast<float>(std::floor(angle->second)));
    }
  }
}

// Writes the records that setBlockPosition reads. Blocks of one id are told apart by their order
// alone, so both sides have to walk the grid in the same way.
std::string LevelLoader::getSerializedBlockPosition() const {
  std::vector<SimpleRecord> records;
  for (const BlockObject* block : gridBlocks()) {
    if (!block->configuration) continue;
    const bool draggable = json::getBool(*block->configuration, "draggable", false);
    const bool rotatable = json::getBool(*block->configuration, "rotatable", false);
    if (!draggable && !rotatable) continue;
    // A block both draggable and rotatable is one entry, so it comes back whole on itself.
    SimpleRecord record{{"id", block->spriteId}};
    if (draggable) {
      // The initial position is saved where there is one, so a block that has been moved during
      // play is stored where it was placed.
      record["x"] = block->initialX().value_or(block->view()->x());
      record["y"] = block->initialY().value_or(block->view()->y());
    }
    if (rotatable) record["angle"] = block->view()->rotation();
    records.push_back(std::move(record));
  }
  return serializeSimpleTable(records);
}

const nlohmann::json* LevelLoader::getConfiguration() const { return current ? &current->json() : nullptr; }

// The value comes from the level data, so it is empty before the first load and after a build that
// failed.
std::optional<engine::Point> LevelLoader::getPlayerStartPosition() const {
  if (!current) return std::nullopt;
  return current->startPosition;
}

int LevelLoader::getNbPickable() const { return current ? current->nbPickable : 0; }

std::vector<double> LevelLoader::starsRequirements() const { return current ? current->stars : std::vector<double>{}; }

// Goes from the highest threshold down and returns the place of the first one below the score.
// With 100, 200 and 300, a score of 250 gives 2 stars and a score of exactly 200 gives 1.
int LevelLoader::getNbStars(double score) const {
  if (!current) return 0;
  const auto& stars = current->stars;
  for (std::size_t i = stars.size(); i > 0; --i) {
    if (stars[i - 1] < score) return static_cast<int>(i);
  }
  return 0;
}

std::optional<double> LevelLoader::getScoreCoef(float ballX) const {
  const auto* footer = getFooter();
  if (!current || !footer) return std::nullopt;
  // Zones are measured from the footer: with the footer at 160, a ball at 200 has d = 40 and falls
  // in a zone from 30 to 60. On a bound shared by two zones, the one listed first wins.
  const double d = ballX - footer->x();
  for (const ScoreZone& zone : current->scoreCoefficients) {
    if (zone.from <= d && d <= zone.to) return zone.multiplier;
  }
  return std::nullopt;
}

std::optional<float> LevelLoader::getBlastPosition(float ballX) const {
  const auto* footer = getFooter();
  if (!current || !footer) return std::nullopt;
  const double d = ballX - footer->x();
  for (const ScoreZone& zone : current->scoreCoefficients) {
    if (zone.from <= d && d <= zone.to) {
      // The middle of the zone, 3 points to the right: a footer at 160 and a zone from 30 to 60
      // give 160 + 30 + 15 + 3 = 208.
      return static_cast<float>(footer->x() + zone.from + (zone.to - zone.from) / 2 + 3);
    }
  }
  return std::nullopt;
}

const nlohmann::json* LevelLoader::getTutorial() const {
  return current ? json::find(current->json(), "tutorial") : nullptr;
}

std::optional<std::string> LevelLoader::getCurrentLevelEditorSolution() const {
  return current ? current->editorSolution : std::nullopt;
}

engine::SpriteGroup* LevelLoader::getKillerLaserBlock(int side) const {
  // Entry 0 is the beam, so the blocks start at 1. Side 1 takes entry 1 and any other value takes
  // entry 2.
  const std::size_t index = side == 1 ? 1 : 2;
  if (!state || state->killerLaser.size() <= index) return nullptr;
  return state->killerLaser[index].get();
}

engine::SpriteGroup* LevelLoader::getKillerLaserBeam() const {
  return state && !state->killerLaser.empty() ? state->killerLaser.front().get() : nullptr;
}

std::optional<float> LevelLoader::getKillerLaserPosition() const {
  return state ? state->killerLaserPosition : std::nullopt;
}

bool LevelLoader::hasKillerLaser() const { return state && state->hasKillerLaser; }

// Fades the laser beam over 150 ms. The bar stored as door is not touched, so a level without
// beams shows no change.
void LevelLoader::setDoorAlpha(float alpha) {
  if (auto* beam = getKillerLaserBeam()) {
    context.app.transitions().to(*beam, engine::Tween{.to = {{engine::Property::ALPHA, alpha}}, .timeMs = 150});
  }
}

engine::DisplayObject* LevelLoader::getDrawableById(std::string_view id) const {
  if (!state) return nullptr;
  const auto found = state->drawablesById.find(id);
  // The id can be known while its object is gone; the result is null in that case too.
  return found == state->drawablesById.end() ? nullptr : found->second.get();
}

LauncherObject* LevelLoader::getLauncher() const { return state ? state->launcher.get() : nullptr; }

void LevelLoader::destroyLauncher() {
  // After this the next level must bring its own launcherPosition, or loadLevel refuses it.
  if (state) state->launcher.reset();
}

std::vector<engine::Image*> LevelLoader::getFallables() const {
  std::vector<engine::Image*> images;
  if (!state) return images;
  for (const auto& fallable : state->fallables) {
    // Images that have left the display are passed over, so the pointers handed out are not null.
    if (auto* image = fallable.get()) images.push_back(image);
  }
  return images;
}

engine::DisplayObject* LevelLoader::getFooter() const {
  return state && state->footer ? state->footer->view() : nullptr;
}

// Row and column count from 0. Null stands for a place outside the grid as well as for an empty
// cell.
BlockObject* LevelLoader::getTile(int row, int column) const {
  if (!state || row < 0 || column < 0 || row >= state->levelHeight || column >= state->levelWidth) return nullptr;
  const auto& slot = state->tiles[static_cast<std::size_t>(row * state->levelWidth + column)];
  return slot.block.get();
}

const std::vector<std::unique_ptr<BlockObject>>& LevelLoader::getTriggerables() const {
  // A lasting empty list, so that a reference can be returned even without a state.
  static const std::vector<std::unique_ptr<BlockObject>> NONE;
  return state ? state->triggerables : NONE;
}

// Each call puts its object above those raised before it, so the black lines end on top, with the
// launcher beneath them and the footer lowest of the group raised here.
void LevelLoader::elementsToFront(bool skipDrawables) {
  if (!state) return;
  if (auto* footer = getFooter()) footer->toFront();
  if (!skipDrawables) {
    for (const auto& item : state->drawables.items) {
      if (auto* shown = item->view()) shown->toFront();
    }
    for (const auto& bar : state->drawables.bars) {
      if (auto* rect = bar.get()) rect->toFront();
    }
  }
  if (auto* launcher = getLauncher(); launcher && launcher->sprite()) launcher->sprite()->toFront();
  for (const auto& bar : state->blackLines) {
    if (auto* rect = bar.get()) rect->toFront();
  }
}

}  // namespace game
