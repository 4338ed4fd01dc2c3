/*
 * Plays small test levels through runLevel and checks what comes back: whether the level loaded
 * and finished, its score, stars and frames, and where its blocks stood. The fixture lays out a
 * throw-away resource folder, and a test that needs another level writes a changed copy under a
 * free id before it runs. RunOptions then set the frame budget, the arrangement and whether a
 * simulated finger places the blocks. The save tests work on folders of their own and compare the
 * save before and after. The fixture shares its name with the namespace under test, so calls
 * inside the tests need the leading "::".
 */
#include "levelcheck/levelRun.hpp"
#include "core/simpleTable.hpp"
#include "buildPaths.hpp"

#include "core/databaseHelper.hpp"
#include "core/keyValueStorage.hpp"
#include "engine/events/dispatcher.hpp"
#include "engine/files/folders.hpp"
#include "engine/sprite/sheetFixture.hpp"
#include "support/logCapture.hpp"
#include "support/tempResources.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using testing_support::SetSpec;

// The test levels with the sheets their play needs, in a throw-away resource folder.
class levelcheck : public ::testing::Test {
 protected:
  // Runs before each test, since gtest builds a new fixture every time: a level that one test
  // overwrites is back to its copied state in the next.
  levelcheck() {
    std::filesystem::copy(std::filesystem::path(QUORZEL_TEST_DATA_DIR) / "levels", resources.path(),
                          std::filesystem::copy_options::recursive);
    const std::vector<std::pair<const char*, std::vector<SetSpec>>> sheets = {
        {"sprites.ball", {{"idle", 1}, {"explosed", 15}}},
        {"sprites.launcher", {{"launcher", 61}}},
        {"sprites.blast", {{"blast_x2", 4}, {"blast_x4", 4}}},
        {"sprites.combos", {{"x2_combo", 4}, {"x4_combo", 4}}},
        {"sprites.laser", {{"red", 1}, {"green", 1}, {"hit", 2}}},
        {"sprites.laser_light", {{"laser_light", 2, 0}}},
        {"sprites.item", {{"item", 2, 0}}},
        {"sprites.spikes", {{"spikes", 1}}},
        {"sprites.orb_blowup", {{"blowup", 2}}},
        {"sprites.loading", {{"loading", 2, 0}}},
        {"sprites.selector", {{"selector", 2, 0}}},
        {"sprites.selector_rotate", {{"selector_rotate", 2, 0}}},
    };
    for (const auto& [name, sets] : sheets) testing_support::writeSheet(resources, name, 500, sets);
    resources.writePng("gfx/score_numbers.png", 100, 60);
    resources.writePng("gfx/number_loading.png", 125, 50);
  }
  // Parses a world 1 level from the temporary copy, so a test can change the JSON and write it
  // back under another id. A missing or broken file makes the parser throw.
  nlohmann::json level(const std::string& levelId) const {
    std::ifstream file(resources.path() / "worlds" / "1" / (levelId + ".json"));
    return nlohmann::json::parse(file);
  }
  ::levelcheck::RunOptions options(int frames = 600) const {
    // The values go in by position, so they must follow the order of the fields in RunOptions.
    return {frames, {}, scratch.path(), std::nullopt, false};
  }

  testing_support::TempResources resources;
  // Runs of one test share this folder unless they set a scratchFolder of their own.
  testing_support::TempFolder scratch;
};

// The play has to end by itself, so its length must lie strictly between the launch time and the
// budget of 600 frames. The exact count is not fixed here, which is why the expected line is built
// from result.frames.
TEST_F(levelcheck, aLevelWithOrbsLeftEndsItsTryUnfinished) {
  const auto result = ::levelcheck::runLevel("1-1", options());
  ASSERT_TRUE(result.loaded);
  EXPECT_FALSE(result.finished);
  EXPECT_GT(result.frames, 22) << "the launch takes 22 frames before the ball moves";
  EXPECT_LT(result.frames, 600) << "the barrier line or a hole ends the try";
  EXPECT_EQ(::levelcheck::formatResult("1-1", result),
            "1-1 finished=false score=0 stars=0 frames=" + std::to_string(result.frames));
}

TEST_F(levelcheck, aLevelWithNothingToPickFinishesThroughAHole) {
  nlohmann::json open = level("1-2");
  // With no orb required, reaching a hole counts as finishing the level.
  open["nbPickable"] = 0;
  resources.write("worlds/1/1-5.json", open.dump());
  const auto result = ::levelcheck::runLevel("1-5", options());
  ASSERT_TRUE(result.loaded);
  EXPECT_TRUE(result.finished);
  EXPECT_GT(result.score, 0);
  // Each comparison adds 0 or 1: a score of 8000 gives 1 + 1 + 0 = 2 stars. The comparisons are
  // strict, so exactly 2000 earns none.
  const int expected = (result.score > 2000) + (result.score > 7000) + (result.score > 14000);
  EXPECT_EQ(result.stars, expected) << "stars of the level's thresholds 2000, 7000, 14000";
}

// Ten frames end before the 22 frame launch does. The level still counts as loaded, and the frame
// count equals the budget exactly.
TEST_F(levelcheck, theFrameBudgetStopsAPlay) {
  const auto result = ::levelcheck::runLevel("1-1", options(10));
  ASSERT_TRUE(result.loaded);
  EXPECT_FALSE(result.finished);
  EXPECT_EQ(result.frames, 10);
}

// Covers broken JSON, two additions to a level that loads without them, and an id for which the
// test writes no file. Each must come back as loaded=false, not as an exception or a finished
// play.
TEST_F(levelcheck, aLevelThatCannotBeLoadedIsReported) {
  resources.write("worlds/1/1-6.json", "{");
  EXPECT_FALSE(::levelcheck::runLevel("1-6", options()).loaded);
  nlohmann::json beamWithoutSheet = level("1-2");
  // The nested braces build an array holding one object, [{"y": 800}].
  beamWithoutSheet["killerLaser"] = {{{"y", 800}}};
  resources.write("worlds/1/1-8.json", beamWithoutSheet.dump());
  EXPECT_FALSE(::levelcheck::runLevel("1-8", options()).loaded);
  nlohmann::json eyesWithoutSheet = level("1-2");
  eyesWithoutSheet["triggerables"] = {{{"logicFile", "triggerables.eyes"}}};
  resources.write("worlds/1/1-9.json", eyesWithoutSheet.dump());
  EXPECT_FALSE(::levelcheck::runLevel("1-9", options()).loaded);
  EXPECT_FALSE(::levelcheck::runLevel("1-7", options()).loaded) << "no such module";
}

TEST_F(levelcheck, onlyLevelIdsOfTheCatalogueAreAccepted) {
  struct Case {
    const char* id;
    bool accepted;
  };
  // World 4 ends at level 24 and there is no world 5; numbering starts at 1. An id with a folder
  // or a file extension in it is refused, while the suffix "-old" is part of a valid id.
  for (const Case c : {Case{"1-1", true}, Case{"4-24", true}, Case{"1-4-old", true}, Case{"4-25", false},
                       Case{"5-1", false}, Case{"1-0", false}, Case{"../1-1", false}, Case{"1-1.json", false}}) {
    EXPECT_EQ(::levelcheck::worldOfLevel(c.id).has_value(), c.accepted) << c.id;
  }
}

TEST_F(levelcheck, aGivenArrangementIsLaidOut) {
  // Five frames are enough, because the blocks are laid out before the launch is over.
  auto run = options(5);
  run.arrangement = {::levelcheck::Arrangement::Kind::GIVEN, "id:1;x:200;y:216"};
  EXPECT_TRUE(::levelcheck::runLevel("1-1", run).loaded);
}

// Reads in binary mode, so that two contents compare byte for byte without any line-end
// translation.
std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The player's save is only read: never created, never migrated, never written.
TEST_F(levelcheck, thePlayersSaveIsOnlyRead) {
  testing_support::TempFolder documents;
  // Goes from the least to the most that can exist: no folder, then a folder without a save, then
  // a save. The first two must give nullopt and leave the disk as it was.
  engine::files::setDocumentsFolder(documents.path() / "absent");
  EXPECT_EQ(::levelcheck::storedPlayerSolution("1-1"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(documents.path() / "absent")) << "no folder was made";
  engine::files::setDocumentsFolder(documents.path());
  const auto save = documents.path() / "data.db";
  EXPECT_EQ(::levelcheck::storedPlayerSolution("1-1"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(save)) << "no save file was made";
  {
    // Without a version the game would wipe it at start.
    engine::EventDispatcher runtime;
    // The storage lives in a block of its own, so it is gone before the file's bytes are taken as
    // the reference.
    game::KeyValueStorage player{runtime};
    ASSERT_TRUE(player.initDb(documents.path()));
    ASSERT_TRUE(player.addData(game::DatabaseHelper::solutionKey("1-1"), "id:1;x:200;y:216"));
  }
  const std::string before = contentOf(save);
  EXPECT_EQ(::levelcheck::storedPlayerSolution("1-1"), "id:1;x:200;y:216");
  // A save without an entry for the level gives nullopt, the same answer as no save at all.
  EXPECT_EQ(::levelcheck::storedPlayerSolution("1-2"), std::nullopt);
  EXPECT_EQ(contentOf(save), before);
  EXPECT_FALSE(std::filesystem::exists(documents.path() / "data.db.bak"));
  // The documents folder is a shared setting that would otherwise still name this test's temporary
  // folder in later tests.
  engine::files::setDocumentsFolder({});
}

// A run on a copy of a save seeded once plays exactly as a run on a save of its own.
TEST_F(levelcheck, aCopiedSeedSavePlaysAsAFreshOne) {
  testing_support::TempFolder seed;
  ASSERT_TRUE(::levelcheck::seedScratchSave(seed.path()));
  for (const char* levelId : {"1-1", "1-2"}) {
    const auto fresh = ::levelcheck::runLevel(levelId, options());
    testing_support::TempFolder copied;
    // The copy goes to "run", a subfolder that does not exist yet, and the seed itself stays
    // untouched for the next level.
    ASSERT_TRUE(::levelcheck::startFromSeed(seed.path(), copied.path() / "run"));
    auto run = options();
    run.scratchFolder = copied.path() / "run";
    const auto fromSeed = ::levelcheck::runLevel(levelId, run);
    ASSERT_TRUE(fromSeed.loaded);
    // Comparing the printed lines covers finished, score, stars and frames in one go.
    EXPECT_EQ(::levelcheck::formatResult(levelId, fromSeed), ::levelcheck::formatResult(levelId, fresh));
  }
}


// Test level 1-1: square blocks (tile 1) at (80, 48), above the drag area, and at (48, 240); a
// fixed block at (144, 208); a rotatable triangle (tile 3) at (176, 304).
TEST_F(levelcheck, byHandAFingerReachesOnlyWhatAPlayerCan) {
  struct Case {
    const char* given;
    const char* byHand;  // where the blocks stand at the launch
  };
  // Entries are matched to blocks of the same id in order: the first "id:1" means the square at
  // (80, 48), the second the one at (48, 240). Blocks without an entry stay where they are.
  const Case cases[] = {
      // The first square cannot be picked above the drag area; the second is dragged onto the grid.
      {"id:1;x:152;y:216,id:1;x:96;y:264", "id:1;x:80;y:48,id:1;x:96;y:264,id:3;angle:0"},
      // Dragged beyond the top of the drag area: held at its bound.
      {"id:1;x:0;y:0,id:1;x:200;y:0", "id:1;x:80;y:48,id:1;x:200;y:104,id:3;angle:0"},
      // Turned by a finger circling around it.
      {"id:3;angle:90", "id:1;x:80;y:48,id:1;x:48;y:240,id:3;angle:90"},
  };
  for (const Case& c : cases) {
    auto run = options(5);
    run.arrangement = {::levelcheck::Arrangement::Kind::GIVEN, c.given};
    run.byHand = true;
    const auto result = ::levelcheck::runLevel("1-1", run);
    ASSERT_TRUE(result.loaded) << c.given;
    // Both texts are parsed because the order of the fields may differ: a result can say
    // "angle:0;id:3" where the table here says "id:3;angle:0".
    const auto got = game::unserializeSimpleTable(result.arrangement);
    const auto expected = game::unserializeSimpleTable(c.byHand);
    ASSERT_EQ(got.size(), expected.size()) << result.arrangement;
    for (std::size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i].size(), expected[i].size()) << result.arrangement;
      for (const auto& [key, value] : expected[i]) {
        // A finger's drag or turn ends on computed coordinates, hence the tolerance. Equal sizes
        // plus at(), which throws on an absent key, also prove that both rows have the same keys.
        EXPECT_NEAR(got[i].at(key), value, 0.01) << c.given << " gave " << result.arrangement;
      }
    }
  }
}

// A place off the screen, or an angle no finger can turn to, is refused before a finger moves:
// the block stays as it stood.
TEST_F(levelcheck, byHandRefusesWhatNoFingerReaches) {
  const struct {
    const char* given;
    // 1e308 fits a double but neither a float nor an int, whereas 1e7 fits all three, so both the
    // overflowing and the merely distant value are covered.
    const char* refusal;
  } cases[] = {
      {"id:1;x:80;y:48,id:1;x:96;y:1e308", "off the screen"},
      {"id:1;x:80;y:48,id:1;x:1e7;y:264", "off the screen"},
      {"id:1;x:80;y:48,id:1;x:-8;y:264", "off the screen"},
      {"id:1;x:80;y:48,id:3;angle:1e308", "beyond a finger's turn"},
      {"id:1;x:80;y:48,id:3;angle:-1e7", "beyond a finger's turn"},
  };
  for (const auto& c : cases) {
    auto run = options(5);
    run.arrangement = {::levelcheck::Arrangement::Kind::GIVEN, c.given};
    run.byHand = true;
    // A new capture for each case, so the count of one refusal belongs to this run alone.
    testing_support::LogCapture log;
    const auto result = ::levelcheck::runLevel("1-1", run);
    ASSERT_TRUE(result.loaded) << c.given;
    // Nothing has moved, so the text can be compared exactly, without a tolerance.
    EXPECT_EQ(result.arrangement, "id:1;x:80;y:48,id:1;x:48;y:240,angle:0;id:3") << c.given;
    EXPECT_EQ(log.countContaining(c.refusal), 1u) << c.given;
  }
}

TEST_F(levelcheck, byHandABlockDroppedOnAFixedOneStaysClearOfIt) {
  auto run = options(5);
  // The first entry is used up by the square at (80, 48), so that the second one sends the
  // draggable square onto the fixed block at (144, 208).
  run.arrangement = {::levelcheck::Arrangement::Kind::GIVEN, "id:1;x:0;y:0,id:1;x:144;y:208"};
  const auto placed = ::levelcheck::runLevel("1-1", run);
  run.byHand = true;
  const auto byHand = ::levelcheck::runLevel("1-1", run);
  ASSERT_TRUE(byHand.loaded);
  // Laying out directly puts the square right on the fixed block. This also proves that the text
  // searched for is how such a place would be printed, so its absence below means something.
  EXPECT_NE(placed.arrangement.find("id:1;x:144;y:208"), std::string::npos);
  EXPECT_EQ(byHand.arrangement.find("id:1;x:144;y:208"), std::string::npos) << byHand.arrangement;
}

// A player leaves alone a block that already stands where asked, even one no finger could put
// there again: a block below the drag area stays below it.
TEST_F(levelcheck, byHandABlockAlreadyInPlaceIsLeftAlone) {
  nlohmann::json low = level("1-1");
  // Tiles are 32 wide and a block stands at its tile's centre: row 7, column 1 is (1 * 32 + 16, 7
  // * 32 + 16) = (48, 240). Moving the square to row 12 puts it at y = 12 * 32 + 16 = 400.
  low["tileMap"][7][1] = 0;
  low["tileMap"][12][1] = 1;
  resources.write("worlds/1/1-5.json", low.dump());
  auto run = options(5);
  run.arrangement = {::levelcheck::Arrangement::Kind::GIVEN, "id:1;x:80;y:48,id:1;x:48;y:400"};
  run.byHand = true;
  const auto result = ::levelcheck::runLevel("1-5", run);
  ASSERT_TRUE(result.loaded);
  EXPECT_NE(result.arrangement.find("id:1;x:48;y:400"), std::string::npos) << result.arrangement;
}

}  // namespace
