// Builds a level from its definition into the level's group, owns every object of it until the
// next level replaces it or the play is left, answers the game's questions about the level and
// converts the arrangement of the movable blocks to and from the blockPositions text.
// A load is one transaction: a definition that cannot be used is refused before anything is
// freed, and a build that stops half-way frees what it built; no half-built level stays shown.
// The launcher and a background of the same picture survive a level change.
#pragma once

#include "blocks/blockObject.hpp"
#include "core/simpleTable.hpp"
#include "engine/core/owner.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/sprite/spriteGroup.hpp"
#include "play/launcherObject.hpp"
#include "play/levelData.hpp"
#include "play/levelFurniture.hpp"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Context;

class LevelLoader : public engine::Owner {
 public:
  static constexpr float TOP = 50;
  static constexpr float BAR_SIZE = 150;

  explicit LevelLoader(Context& context);
  ~LevelLoader() override;
  LevelLoader(const LevelLoader&) = delete;
  LevelLoader& operator=(const LevelLoader&) = delete;

  // The sheets object kinds load by fixed names, kept across every level change.
  static const std::set<std::string, std::less<>>& alwaysKeptSheets();

  // Loads the module "worlds.<world>.<levelId>" afresh and builds it, then lays out `positions`
  // when given. False, with one log line, when the level cannot be loaded.
  bool loadLevel(int world, std::string_view levelId, engine::Group& group,
                 const std::vector<SimpleRecord>* positions = nullptr);
  bool loadLevel(std::string_view moduleName, engine::Group& group,
                 const std::vector<SimpleRecord>* positions = nullptr);
  // Frees every object of the level on show. With the next definition the sheets it names stay
  // cached and the state (launcher, a background of the same picture) stays; with none the
  // state is forgotten.
  void freeRessources(const LevelData* next);

  // Entries {id, x, y} and/or {id, angle}, each to the next movable block of that tile id in
  // grid order. Entries for blocks neither draggable nor rotatable place nothing.
  void setBlockPosition(const std::vector<SimpleRecord>& entries);
  // The grid block each entry places: the first one not yet taken with the entry's tile id that
  // may be dragged or turned; null for an entry that places none.
  std::vector<BlockObject*> blocksOfArrangement(const std::vector<SimpleRecord>& entries) const;
  // One entry per movable block: id with x and y (draggable) and/or angle (rotatable).
  std::string getSerializedBlockPosition() const;

  const LevelData* definition() const { return current.get(); }
  const nlohmann::json* getConfiguration() const;
  std::optional<engine::Point> getPlayerStartPosition() const;
  int getNbPickable() const;
  std::vector<double> starsRequirements() const;
  int getNbStars(double score) const;
  std::optional<double> getScoreCoef(float ballX) const;
  std::optional<float> getBlastPosition(float ballX) const;
  const nlohmann::json* getTutorial() const;
  std::optional<std::string> getCurrentLevelEditorSolution() const;

  bool hasLevelState() const { return state != nullptr; }
  // 1 for the left emitter, anything else for the right.
  engine::SpriteGroup* getKillerLaserBlock(int side) const;
  // The beam between the emitters; null in a level without a barrier.
  engine::SpriteGroup* getKillerLaserBeam() const;
  std::optional<float> getKillerLaserPosition() const;
  bool hasKillerLaser() const;
  // Fades the beam in 150 ms.
  void setDoorAlpha(float alpha);
  engine::DisplayObject* getDrawableById(std::string_view id) const;
  float getTop() const { return TOP; }
  LauncherObject* getLauncher() const;
  // The game controller ends the launcher before the full free.
  void destroyLauncher();
  std::vector<engine::Image*> getFallables() const;
  engine::DisplayObject* getFooter() const;
  // The grid object of a cell (0-based), or null.
  BlockObject* getTile(int row, int column) const;
  const std::vector<std::unique_ptr<BlockObject>>& getTriggerables() const;
  // Footer, drawables with their bars (unless skipped), launcher, the two top bars.
  void elementsToFront(bool skipDrawables = false);

 private:
  struct TileSlot {
    std::unique_ptr<BlockObject> block;
    engine::Ref<engine::Image> emptyImage;
  };
  struct Drawables {
    std::vector<std::unique_ptr<LevelFurniture>> items;
    std::vector<engine::Ref<engine::Rect>> bars;
  };
  struct LevelState {
    std::shared_ptr<const nlohmann::json> builtTree;  // what the level's objects point into
    int levelWidth = 0;
    int levelHeight = 0;
    engine::Point tileSize;
    std::vector<TileSlot> tiles;
    engine::Ref<engine::Image> background;
    std::shared_ptr<const nlohmann::json> backgroundTree;
    std::string backgroundImage;
    engine::Ref<engine::Image> leftBorder;
    engine::Ref<engine::Image> rightBorder;
    Drawables backDrawables;
    Drawables drawables;
    std::map<std::string, engine::Ref<engine::DisplayObject>, std::less<>> drawablesById;
    std::unique_ptr<LevelFurniture> footer;
    std::vector<engine::Ref<engine::DisplayObject>> deathSprites;
    std::vector<engine::Ref<engine::SpriteGroup>> killerLaser;
    std::optional<float> killerLaserPosition;
    bool hasKillerLaser = true;
    engine::Ref<engine::Rect> door;
    std::vector<engine::Ref<engine::Image>> fallables;
    std::vector<std::unique_ptr<BlockObject>> triggerables;
    std::unique_ptr<LauncherObject> launcher;
    std::vector<engine::Ref<engine::Rect>> blackLines;
  };

  bool build(const LevelData& level, engine::Group& group);
  bool buildDrawables(const nlohmann::json* list, Drawables& into, engine::Group& group);
  bool loadTiles(const LevelData& level, engine::Group& group);
  void freeObjects();
  void freeDrawables(Drawables& list);
  std::set<std::string, std::less<>> keepSetFor(const LevelData& next) const;
  // Grid objects in traversal order: rows top to bottom, each left to right.
  std::vector<BlockObject*> gridBlocks() const;

  Context& context;
  std::shared_ptr<const LevelData> current;
  std::unique_ptr<LevelState> state;
  // Destroyed objects, freed at the next free: a callback of theirs may still be running.
  std::vector<std::unique_ptr<BlockObject>> released;
};

}  // namespace game
