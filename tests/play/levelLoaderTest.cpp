/*
 * Loads levels from JSON into a display group and checks what is built, what is refused and what
 * survives a change of level. A load checks the definition first and builds afterwards: a level
 * refused by the check leaves the previous one in place, while one that fails during the build
 * leaves neither, only the launcher and its blast. Block positions go in as text with the load and
 * come out in the same form, so a saved arrangement can be loaded again. Most cases are small
 * variations of a minimal level, so that a single thing differs.
 */
#include "play/levelLoader.hpp"

#include "blocks/blockBases.hpp"
#include "blocks/kindRegistry.hpp"
#include "support/logCapture.hpp"
#include "support/playFixture.hpp"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

class levelLoader : public ::testing::Test, protected testing_support::PlayFixture {
 protected:
  game::LevelLoader& loader = context.levelLoader;

  bool load(const std::string& id, const std::string& positions = "") {
    // The entries live in this local until loadLevel() returns, as it gets only a pointer to them;
    // with null the blocks keep the level's own positions.
    const auto entries = game::unserializeSimpleTable(positions);
    return loader.loadLevel(1, id, levelGroup, positions.empty() ? nullptr : &entries);
  }
  engine::DisplayObject& tile(int row, int column) {
    // Rows and columns count from 1 here, as in the loader's messages, but from 0 in getTile():
    // tile(2, 3) is getTile(1, 2).
    auto* block = loader.getTile(row - 1, column - 1);
    EXPECT_NE(block, nullptr) << row << "," << column;
    return *block->view();
  }
};

TEST_F(levelLoader, placesGridBlocksOnTheirCells) {
  struct Case {
    float tile;
    int columns, rows, row, column;
    json configW;
    float x, y;
  };
  // The grid is centred on 320 by 480 and a block sits in the middle of its cell. Tile 32, column
  // 3: 2.5 * 32 = 80. Tile 38, ten columns: the grid is 380 wide and starts at -30, so -30 + 19 =
  // -11. Tile 39, eight columns: 4 + 19.5 = 23.5, expected as 23. A configured width moves x to
  // the right by half its difference from the tile: 64 gives 80 + 16, and 16 gives 80 + 8.
  const Case cases[] = {
      {32, 10, 15, 2, 3, nullptr, 80, 48},  {38, 10, 15, 1, 1, nullptr, -11, -26},
      {39, 8, 1, 1, 1, nullptr, 23, 240},   {39, 8, 1, 1, 2, nullptr, 62, 240},
      {32, 10, 15, 2, 3, 64, 96, 48},       {32, 10, 15, 2, 3, 16, 88, 48},
      {16, 20, 30, 1, 1, nullptr, 8, 8},    {16, 20, 30, 30, 20, nullptr, 312, 472},
  };
  for (const auto& c : cases) {
    json level = testing_support::minimalLevel(c.tile, c.tile, c.columns, c.rows);
    level["tileMap"][c.row - 1][c.column - 1] = 1;
    if (!c.configW.is_null()) level["tileConfig"][0]["w"] = c.configW;
    writeLevel(1, "grid", level);
    ASSERT_TRUE(load("grid")) << c.tile;
    auto& block = tile(c.row, c.column);
    EXPECT_EQ(block.x(), c.x) << c.tile << " " << c.configW;
    EXPECT_EQ(block.y(), c.y) << c.tile << " " << c.configW;
    EXPECT_EQ(loader.getTile(c.row - 1, c.column - 1)->initialX(), c.x);
  }
}

TEST_F(levelLoader, ignorePositionKeepsTheKindsPlace) {
  json level = testing_support::minimalLevel(32, 32, 10, 15);
  level["tileMap"][1][2] = 1;
  // The configuration's own x and y win over the cell, whose middle would be 80, 48.
  level["tileConfig"][0] = {{"$use", "squareTile"}, {"ignorePosition", true}, {"x", 7}, {"y", 9}};
  writeLevel(1, "ignore", level);
  ASSERT_TRUE(load("ignore"));
  EXPECT_EQ(tile(2, 3).x(), 7);
  EXPECT_EQ(tile(2, 3).y(), 9);
}

TEST_F(levelLoader, buildsTheFixtureLevel) {
  ASSERT_TRUE(load("1-1"));
  EXPECT_EQ(loader.getTile(1, 2)->spriteId, 1);
  EXPECT_EQ(loader.getTile(1, 2)->objectType, "Wall");
  EXPECT_EQ(loader.getTile(5, 8)->objectType, "Block");
  EXPECT_EQ(loader.getTile(5, 8)->radius, 30.f);
  EXPECT_EQ(loader.getTile(0, 0), nullptr);
  auto* footer = loader.getFooter();
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(game::BlockObject::of(context, footer)->objectType, "Wall");
  ASSERT_NE(loader.getDrawableById("launch"), nullptr);
  EXPECT_EQ(loader.getDrawableById("launch")->x(), 280);
  EXPECT_EQ(loader.getDrawableById("pause"), nullptr);
  EXPECT_EQ(loader.getKillerLaserPosition(), 400.f);
  EXPECT_TRUE(loader.hasKillerLaser());
  // Laser blocks are numbered from 1, unlike the tiles of getTile(); they stand 8 inside the two
  // edges of the 320 wide grid area.
  EXPECT_EQ(loader.getKillerLaserBlock(1)->x(), 8);
  EXPECT_EQ(loader.getKillerLaserBlock(2)->x(), 312);
  EXPECT_EQ(loader.getFallables().size(), 1u);
  EXPECT_EQ(loader.getNbPickable(), 1);
  EXPECT_EQ(loader.getCurrentLevelEditorSolution(), "id:1;x:152;y:216,id:1;x:96;y:264");
  EXPECT_EQ(loader.getTutorial(), nullptr);
  ASSERT_NE(loader.getLauncher(), nullptr);
  EXPECT_TRUE(loader.getLauncher()->sprite()->isVisible());
  // The constants are resolved while the level is read.
  EXPECT_DOUBLE_EQ((*loader.getConfiguration())["tileConfig"][0]["physicsOptions"]["bounce"].get<double>(),
                   game::GameConfiguration::BLOCK_BOUNCINESS);
  // Footer and drawables go back to their initial place at every reset.
  footer->setX(10);
  loader.getDrawableById("launch")->setX(10);
  app.runtime().dispatch(engine::Event("endPlay"));
  EXPECT_EQ(footer->x(), 160);
  EXPECT_EQ(loader.getDrawableById("launch")->x(), 280);
}

TEST_F(levelLoader, writesAndReadsBlockPositions) {
  struct Case {
    const char* positions;
    const char* written;
  };
  // Entries are matched by id, in grid order among blocks of one id: the first id:1 entry moves
  // the first such block, the second the next, and a third finds none left. Reading rounds x up
  // and angles down: 112.2 becomes 113, 42116.765625 becomes 42116 and -0.5 becomes -1. Unknown
  // ids and entries without an id are passed over. The result lists the movable blocks whether
  // they were moved or not.
  const Case cases[] = {
      {"", "id:1;x:80;y:48,id:1;x:48;y:240,angle:0;id:3"},
      {"id:1;x:112.2;y:200", "id:1;x:113;y:200,id:1;x:48;y:240,angle:0;id:3"},
      {"id:1;x:32;y:64,id:1;x:96;y:64,id:1;x:0;y:0", "id:1;x:32;y:64,id:1;x:96;y:64,angle:0;id:3"},
      {"id:3;angle:42116.765625", "id:1;x:80;y:48,id:1;x:48;y:240,angle:42116;id:3"},
      {"id:3;angle:-0.5", "id:1;x:80;y:48,id:1;x:48;y:240,angle:-1;id:3"},
      {"id:9;x:1;y:1,x:5;y:5", "id:1;x:80;y:48,id:1;x:48;y:240,angle:0;id:3"},
      // From outside: an unmovable block and a value that is no number move nothing.
      {"id:2;x:1;y:1,id:1;x:abc;y:5", "id:1;x:80;y:48,id:1;x:48;y:240,angle:0;id:3"},
      {"id:1;x:inf;y:5,id:1;y:9;x:nan", "id:1;x:80;y:48,id:1;x:48;y:240,angle:0;id:3"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(load("1-1", c.positions));
    EXPECT_EQ(loader.getSerializedBlockPosition(), c.written) << c.positions;
  }
  // 144 is the middle of column 5, 4.5 * 32, so the block is still in its cell.
  EXPECT_EQ(tile(7, 5).x(), 144);  // the fixed block never moved
}

TEST_F(levelLoader, aBlockBothDraggableAndRotatableComesBackWhole) {
  ASSERT_TRUE(load("1-2"));
  game::BlockObject* block = loader.getTile(2, 3);
  block->setInitialPosition(112.5f, 200);
  block->view()->setRotation(765.25f);
  const std::string written = loader.getSerializedBlockPosition();
  // Writing keeps the fractions; the rounding comes when the text is read back: 112.5 becomes 113
  // and 765.25 becomes 765. Place and angle share one entry, and its keys come out in alphabetical
  // order.
  EXPECT_EQ(written, "angle:765.25;id:1;x:112.5;y:200");
  ASSERT_TRUE(load("1-2", written));
  EXPECT_EQ(tile(3, 4).x(), 113);
  EXPECT_EQ(tile(3, 4).y(), 200);
  EXPECT_EQ(tile(3, 4).rotation(), 765);
}

TEST_F(levelLoader, aLevelWithoutMovableBlocksWritesNothing) {
  json level = testing_support::minimalLevel(32, 32, 10, 15);
  level["tileMap"][1][2] = 1;
  level["tileConfig"][0] = {{"$use", "fixedTile"}};
  writeLevel(1, "still", level);
  ASSERT_TRUE(load("still"));
  EXPECT_EQ(loader.getSerializedBlockPosition(), "");
}

TEST_F(levelLoader, everyLoadReadsAFreshDefinitionAndResetsTheGrid) {
  ASSERT_TRUE(load("1-1"));
  const auto* first = loader.getConfiguration();
  // Displaces the view, and the next line the initial place, as the second load has to restore
  // both.
  tile(2, 3).setPosition(200, 200);
  loader.getTile(1, 2)->setInitialPosition(200, 200);
  ASSERT_TRUE(load("1-1"));
  // The old pointer is only compared, not read, because the load has replaced the definition it
  // pointed to.
  EXPECT_NE(loader.getConfiguration(), first);
  EXPECT_EQ(tile(2, 3).x(), 80);
  EXPECT_EQ(loader.getTile(1, 2)->initialX(), 80.f);
}

TEST_F(levelLoader, keepsTheLauncherAndTheSameBackground) {
  ASSERT_TRUE(load("1-1"));
  auto* launcher = loader.getLauncher();
  // A Ref turns false when its object is destroyed, so it can tell a kept background from a new
  // one that happens to lie at the same address. Child 0 is the bottom of the drawing order.
  engine::Ref<engine::DisplayObject> background(&levelGroup.child(0));
  ASSERT_TRUE(load("1-1"));
  EXPECT_EQ(loader.getLauncher(), launcher);
  EXPECT_TRUE(background);
  EXPECT_EQ(&levelGroup.child(0), background.get());
  ASSERT_TRUE(load("1-2"));
  EXPECT_FALSE(background);
  EXPECT_EQ(loader.getLauncher(), launcher);
  EXPECT_FALSE(loader.hasKillerLaser());
}

TEST_F(levelLoader, keepsTheSheetsTheNextLevelNeeds) {
  ASSERT_TRUE(load("1-1"));
  auto& sprites = context.spriteLoader;
  for (const char* sheet : {"sprites.item", "sprites.spikes", "sprites.orb_blowup", "sprites.laser"}) {
    EXPECT_TRUE(sprites.isCached(sheet)) << sheet;
  }
  ASSERT_TRUE(load("1-2"));
  EXPECT_FALSE(sprites.isCached("sprites.item"));      // only the previous level drew it
  EXPECT_TRUE(sprites.isCached("sprites.spikes"));     // the next level has a cage
  EXPECT_TRUE(sprites.isCached("sprites.orb_blowup"));  // always kept
  EXPECT_TRUE(sprites.isCached("sprites.laser"));      // the next level names it
  // This level names none of the sheets above, so nothing keeps the laser sheet any longer.
  writeLevel(1, "bare", testing_support::minimalLevel(32, 32, 10, 15));
  ASSERT_TRUE(load("bare"));
  EXPECT_FALSE(sprites.isCached("sprites.laser"));
  // With no next level to keep anything for, the whole level state goes.
  loader.freeRessources(nullptr);
  EXPECT_FALSE(loader.hasLevelState());
  loader.freeRessources(nullptr);  // nothing left to free
}

TEST_F(levelLoader, refusesBadLevelsAndKeepsThePreviousOne) {
  ASSERT_TRUE(load("1-1"));
  const auto* before = loader.getConfiguration();
  // Compared after each refusal together with the definition pointer: if both are unchanged,
  // nothing of the refused level was put in and the previous one still stands.
  const std::size_t shown = levelGroup.numChildren();
  json noConfig = testing_support::minimalLevel(32, 32, 10, 15);
  // Indexes count from 0 here and from 1 in the message, so this cell is reported as
  // tileMap[2][3]. The level has no seventh configuration for it.
  noConfig["tileMap"][1][2] = 7;
  json noStars = testing_support::minimalLevel(32, 32, 10, 15);
  noStars.erase("stars");
  json badSize = testing_support::minimalLevel(32, 32, 10, 15);
  badSize["tileSize"]["w"] = "big";
  json badCell = testing_support::minimalLevel(32, 32, 10, 15);
  badCell["tileMap"][0][0] = 1.5;
  json shortRow = testing_support::minimalLevel(32, 32, 10, 15);
  // Takes one cell out of the fourth row, so its length no longer matches the number of columns.
  shortRow["tileMap"][3].erase(0);
  json noKind = testing_support::minimalLevel(32, 32, 10, 15);
  noKind["tileMap"][1][2] = 1;
  noKind["tileConfig"][0] = {{"logicFile", "blocks.nothing"}};
  json noSheet = testing_support::minimalLevel(32, 32, 10, 15);
  noSheet["tileMap"][1][2] = 1;
  noSheet["tileConfig"][0] = {{"logicFile", "blocks.block"}, {"spriteSheetName", "sprites.nothing"}};
  json noSet = testing_support::minimalLevel(32, 32, 10, 15);
  noSet["tileMap"][1][2] = 1;
  // The sheet is a known one here, so the check gets past its name and stops at the set that the
  // sheet lacks.
  noSet["tileConfig"][0] = {{"logicFile", "blocks.block"}, {"spriteSheetName", "sprites.item"},
                            {"idleAnimationName", "item"}, {"appearAnimationName", "nothing"}};
  json noTriggerable = testing_support::minimalLevel(32, 32, 10, 15);
  noTriggerable["triggerables"] = {{{"logicFile", "triggerables.nothing"}}};
  json noLaserSheet = testing_support::minimalLevel(32, 32, 10, 15);
  noLaserSheet["killerLaser"] = {{{"x", 10}, {"y", 800}}};
  json numberSheet = testing_support::minimalLevel(32, 32, 10, 15);
  numberSheet["tileMap"][1][2] = 1;
  numberSheet["tileConfig"][0] = {{"logicFile", "blocks.block"}, {"spriteSheetName", 5}};
  json badZone = testing_support::minimalLevel(32, 32, 10, 15);
  badZone["scoreCoefficients"][1] = {1, 2};
  // Builds a level whose one block has the given life. 0, 1.5 and the text "3" are refused, as
  // life must be a whole number from 1.
  const auto withLife = [](json life) {
    json level = testing_support::minimalLevel(32, 32, 10, 15);
    level["tileMap"][1][2] = 1;
    level["tileConfig"][0] = {{"logicFile", "blocks.destroyableBlock"}, {"img", "gfx/block_fixed.png"},
                              {"width", 32}, {"height", 32}, {"life", std::move(life)}};
    return level;
  };
  struct Case {
    const char* id;
    std::string text;
    const char* message;
  };
  // The messages are fragments to be found in the log. 1e400 is past the range of a double, about
  // 1.8e308. The 20000 nested brackets must end in a refusal, where a parser that recurses without
  // a limit could exhaust the stack. For the row without text no file is written, so the level is
  // not found at all.
  const Case cases[] = {
      {"bad-config", noConfig.dump(), "worlds.1.bad-config: tileMap[2][3]: tile 7 has no configuration"},
      {"bad-stars", noStars.dump(), "worlds.1.bad-stars: stars"},
      {"bad-size", badSize.dump(), "worlds.1.bad-size: tileSize"},
      {"bad-cell", badCell.dump(), "worlds.1.bad-cell: tileMap[1][1]"},
      {"bad-row", shortRow.dump(), "worlds.1.bad-row: tileMap[4]"},
      {"bad-kind", noKind.dump(), "tileConfig[1].logicFile: no code body 'blocks.nothing' was found."},
      {"bad-trigger", noTriggerable.dump(), "triggerables[1].logicFile: no code body 'triggerables.nothing' was found."},
      {"bad-zone", badZone.dump(), "worlds.1.bad-zone: scoreCoefficients[2]"},
      {"bad-sheet", noSheet.dump(), "worlds.1.bad-sheet: tileConfig[1].spriteSheetName: no sprite sheet 'sprites.nothing'"},
      {"bad-laser", noLaserSheet.dump(), "worlds.1.bad-laser: killerLaser[1].spriteSheetName: is required"},
      {"number-sheet", numberSheet.dump(), "worlds.1.number-sheet: tileConfig[1].spriteSheetName: is not a text"},
      {"bad-set", noSet.dump(), "tileConfig[1].appearAnimationName: sheet 'sprites.item' has no set 'nothing'"},
      {"zero-life", withLife(0).dump(), "worlds.1.zero-life: tileConfig[1].life: needs a whole number from 1"},
      {"half-life", withLife(1.5).dump(), "worlds.1.half-life: tileConfig[1].life"},
      {"text-life", withLife("3").dump(), "worlds.1.text-life: tileConfig[1].life"},
      {"bad-json", "{\"tileSize\": ", "bad-json"},
      {"bad-number", "{\"tileSize\": {\"w\": 1e400}}", "bad-number.json: malformed JSON: a number too large"},
      {"too-deep", std::string(20000, '[') + std::string(20000, ']'), "too-deep.json: malformed JSON: nested deeper"},
      {"missing", "", "no code body 'worlds.1.missing' was found."},
  };
  for (const auto& c : cases) {
    if (!c.text.empty()) writeLevelText(1, c.id, c.text);
    testing_support::LogCapture log;
    EXPECT_FALSE(load(c.id)) << c.id;
    ASSERT_EQ(log.captured().size(), 1u) << c.id;
    EXPECT_NE(log.captured()[0].find(c.message), std::string::npos) << log.captured()[0];
    EXPECT_EQ(loader.getConfiguration(), before) << c.id;
    EXPECT_EQ(levelGroup.numChildren(), shown) << c.id;
    EXPECT_NE(loader.getTile(1, 2), nullptr) << c.id;
  }
}

TEST_F(levelLoader, refusesKindsWithConfigurationsTheyCannotBuild) {
  ASSERT_TRUE(load("1-1"));
  const auto* before = loader.getConfiguration();
  const auto levelWith = [](std::vector<json> configs, std::vector<std::pair<int, int>> cells) {
    json level = testing_support::minimalLevel(32, 32, 10, 15);
    level["tileConfig"] = configs;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // Cell i gets tile number i + 1, and cells beyond the last configuration repeat its number:
      // two configurations and three cells give 1, 2, 2. Cells are given as row and column from 0.
      level["tileMap"][static_cast<std::size_t>(cells[i].first)][static_cast<std::size_t>(cells[i].second)] =
          static_cast<int>(i < configs.size() ? i + 1 : configs.size());
    }
    return level;
  };
  // Teleports need a partner with the same id: one alone is refused, and so are two with different
  // ids.
  const json teleport = {{"logicFile", "blocks.teleportBlock"}, {"id", 1}};
  const json otherTeleport = {{"logicFile", "blocks.teleportBlock"}, {"id", 2}};
  struct Case {
    const char* id;
    json level;
    const char* message;
  };
  const Case cases[] = {
      {"bad-colour", levelWith({{{"logicFile", "blocks.coloredOrbs"}, {"colorName", "purple"}}}, {{1, 2}}),
       "worlds.1.bad-colour: tileConfig[1].colorName: 'purple' is no colour"},
      {"bad-angle", levelWith({{{"logicFile", "blocks.canonBlock"}, {"angle", "up"}}}, {{1, 2}}),
       "worlds.1.bad-angle: tileConfig[1].angle: is no number"},
      {"bad-field", levelWith({{{"logicFile", "blocks.magnetBlock"}, {"force", 3}}}, {{1, 2}}),
       "worlds.1.bad-field: tileConfig[1].radius"},
      {"one-teleport", levelWith({teleport}, {{1, 2}}), "worlds.1.one-teleport: tileConfig[1].id"},
      {"odd-teleports", levelWith({teleport, otherTeleport}, {{1, 2}, {4, 4}}),
       "worlds.1.odd-teleports: tileConfig[1].id"},
  };
  for (const auto& c : cases) {
    writeLevelText(1, c.id, c.level.dump());
    testing_support::LogCapture log;
    EXPECT_FALSE(load(c.id)) << c.id;
    ASSERT_EQ(log.captured().size(), 1u) << c.id;
    EXPECT_NE(log.captured()[0].find(c.message), std::string::npos) << log.captured()[0];
    EXPECT_EQ(loader.getConfiguration(), before) << c.id;
  }
}

TEST_F(levelLoader, aKindBuiltWithoutItsGroupIsPutInTheLevel) {
  // As the bumpers are: built from their configuration alone, so on the stage, and drawn under
  // whatever the play shows over the level (the end-of-level dialog) only once inside it.
  context.kinds.addFactory("test.parentless", [](game::Context& c, const json& conf, engine::Group*) {
    // Drops the group handed over by the loader and passes null, so the block starts outside the
    // level and the loader has to put it in.
    return std::make_unique<game::BaseBlock>(c, conf, nullptr);
  });
  json level = testing_support::minimalLevel(32, 32, 10, 15);
  level["tileMap"][1][2] = 1;
  level["tileConfig"][0] = {{"logicFile", "test.parentless"}, {"img", "gfx/block_fixed.png"}, {"width", 32},
                            {"height", 32}};
  writeLevel(1, "parentless", level);
  ASSERT_TRUE(load("parentless"));
  EXPECT_EQ(tile(2, 3).parent(), &levelGroup);
}

TEST_F(levelLoader, aBuildThatFailsHalfWayLeavesNothingOfTheLevel) {
  // The kind is registered, so the check before the build finds it; the null returned here makes
  // the load fail only while building.
  context.kinds.addFactory("test.failing", [](game::Context&, const json&, engine::Group*) {
    return std::unique_ptr<game::BlockObject>();
  });
  ASSERT_TRUE(load("1-1"));
  json level = testing_support::minimalLevel(32, 32, 10, 15);
  level["tileMap"][1][2] = 1;
  // The failing tile is in the last cell, behind a good one, so that part of the level can already
  // stand when the failure comes and has to be taken down.
  level["tileMap"][14][9] = 2;
  level["tileConfig"].push_back({{"logicFile", "test.failing"}});
  level["drawables"] = {{{"$use", "world1.launchButton"}}};
  writeLevel(1, "half", level);
  testing_support::LogCapture log;
  EXPECT_FALSE(load("half"));
  EXPECT_EQ(log.countContaining("worlds.1.half"), 1u);
  // Unlike a refusal by the check, a failed build also costs the previous level: the tile of 1-1
  // in this cell is gone too.
  EXPECT_EQ(loader.getTile(1, 2), nullptr);
  EXPECT_EQ(loader.getFooter(), nullptr);
  EXPECT_EQ(loader.getDrawableById("launch"), nullptr);
  // What remains in the group is the launcher and its blast.
  EXPECT_EQ(levelGroup.numChildren(), 2u);
  ASSERT_TRUE(load("1-1"));
  EXPECT_NE(loader.getTile(1, 2), nullptr);
}

// Kinds that always draw a sprite find the missing sheet only as they are built: the level is
// refused then, and nothing of it, nor its definition, stays.
TEST_F(levelLoader, aKindWithoutItsSheetIsRefusedAsItIsBuilt) {
  ASSERT_TRUE(load("1-1"));
  json level = testing_support::minimalLevel(32, 32, 10, 15);
  level["tileMap"][1][2] = 1;
  // No sheet is named at all, which the check lets through for this kind; a name that matches no
  // sheet would be refused before the build.
  level["tileConfig"][0] = {{"logicFile", "blocks.animatedBlock"}, {"width", 32}, {"height", 32}};
  level["triggerables"] = {{{"logicFile", "triggerables.eyes"}}};
  writeLevel(1, "unsheeted", level);
  testing_support::LogCapture log;
  EXPECT_FALSE(load("unsheeted"));
  EXPECT_EQ(log.countContaining("worlds.1.unsheeted"), 1u);
  EXPECT_EQ(loader.definition(), nullptr);
  EXPECT_EQ(loader.getConfiguration(), nullptr);
  EXPECT_EQ(loader.getTile(1, 2), nullptr);
  EXPECT_EQ(loader.getFooter(), nullptr);
  EXPECT_EQ(levelGroup.numChildren(), 2u) << "the launcher and its blast";
  // The failure must leave the loader usable, so a good level is loaded right after it.
  ASSERT_TRUE(load("1-1"));
  EXPECT_NE(loader.getTile(1, 2), nullptr);
}

TEST_F(levelLoader, scoringZonesAndStars) {
  ASSERT_TRUE(load("1-1"));
  struct Zone {
    float x;
    std::optional<double> coef;
    std::optional<float> blast;
  };
  // The four zone still holds 185 but not 186. The blast's place belongs to the zone and not to
  // the ball: x 160 and 185 both give 163. Outside the zones there is no value at all, rather than
  // a 0 or a 1, and callers have to allow for that.
  const Zone zones[] = {{160, 4, 163}, {185, 4, 163}, {26, 2, 54}, {76, 2, 54},
                        {186, std::nullopt, std::nullopt}, {24, std::nullopt, std::nullopt}};
  for (const auto& z : zones) {
    EXPECT_EQ(loader.getScoreCoef(z.x), z.coef) << z.x;
    EXPECT_EQ(loader.getBlastPosition(z.x), z.blast) << z.x;
  }
  // A threshold has to be exceeded, not just reached: 2000 gives no star and 2001 one, 7000 one
  // and 7001 two.
  const std::pair<double, int> stars[] = {{0, 0}, {2000, 0}, {2001, 1}, {7000, 1}, {7001, 2}, {14001, 3}};
  for (const auto& [score, count] : stars) EXPECT_EQ(loader.getNbStars(score), count) << score;
}

}  // namespace
