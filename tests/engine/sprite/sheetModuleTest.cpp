/*
 * Checks the way from a dotted module name to a loaded sheet: the resource path, loading and
 * reloading through SheetModule, and the one log line left when a sheet cannot be loaded. The
 * files come either from the test data folder, through UseResourceFolder, or are written on the
 * spot into TempResources. Tests that load a sheet create the App first, so it outlives the
 * modules, factories and groups made after it.
 */
#include "engine/app/app.hpp"
#include "buildPaths.hpp"
#include "engine/sprite/sheetFixture.hpp"
#include "engine/sprite/sheetModule.hpp"
#include "engine/sprite/spriteFactory.hpp"
#include "support/logCapture.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::LogCapture;
using testing_support::TempResources;
using testing_support::UseResourceFolder;

TEST(sheetModule, resourceNamesFollowTheModuleName) {
  EXPECT_EQ(engine::sheetResourceName("sprites.ball", ".png"), "sprites/ball.png");
  EXPECT_EQ(engine::sheetResourceName("worlds.4.final.cage", ".json"), "worlds/4/final/cage.json");
  // These give nullopt and not a tidied path: the empty name, an empty part at the end, start or
  // middle, and names holding a slash or a backslash.
  for (const char* bad : {"", "sprites.", ".ball", "sprites..ball", "sprites/../x", "a\\b"})
    EXPECT_EQ(engine::sheetResourceName(bad, ".png"), std::nullopt) << bad;
}

TEST(sheetModule, bumpRoundSetsPlayRunsOtherThanTheirOwnRecords) {
  const engine::App app;
  const UseResourceFolder data(QUORZEL_TEST_DATA_DIR);
  auto factory = engine::SpriteFactory::create("sprites.bump_round");
  ASSERT_NE(factory, nullptr);
  const engine::SpriteSheet& sheet = factory->sheet();
  ASSERT_EQ(sheet.frames.size(), 7u);
  ASSERT_EQ(sheet.shapes.size(), 1u);
  EXPECT_EQ(sheet.shapes.at("round_bump").front().name, "instance3216");

  auto group = factory->newSpriteGroup();
  group->play("round_bump");
  EXPECT_EQ(group->numFrames(), 2);
  // The run begins at the record named round_bump-3 while "static" shows round_bump-1, so a
  // record's name does not tell which set plays it.
  EXPECT_EQ(group->shownFrame()->name, "round_bump-3");
  engine::App::current().advance();
  EXPECT_EQ(group->shownFrame()->name, "round_bump-4");
  group->play("static");
  EXPECT_EQ(group->shownFrame()->name, "round_bump-1");
}

TEST(sheetModule, destroyThenLoadBuildsTheSheetAfresh) {
  const engine::App app;
  const TempResources resources;
  testing_support::writeSheet(resources, "sprites.ball", 500, {{"idle", 2, 0}});
  engine::SheetModule module("sprites.ball");
  const auto first = module.load();
  ASSERT_NE(first, nullptr);
  // Compares pointers, not contents, so the second call must return the very same sheet.
  EXPECT_EQ(module.load(), first);  // loaded once
  const engine::SpriteGroup kept(first);

  module.destroy();
  EXPECT_FALSE(module.isLoaded());
  // Writes over the same files with one more set, so the number of sets tells the two versions
  // apart.
  testing_support::writeSheet(resources, "sprites.ball", 500, {{"idle", 2, 0}, {"red", 1, 1}});
  const auto second = module.load();
  ASSERT_NE(second, nullptr);
  // The first sheet is still in use by kept, so the new one cannot have taken over its address.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->sets.size(), 2u);
  EXPECT_EQ(kept.sheet().sets.size(), 1u);  // a group keeps the sheet it was made from
}

TEST(sheetModule, badFilesAreReportedByName) {
  const engine::App app;
  const TempResources resources;
  testing_support::writeSheet(resources, "sprites.noAtlas", 500, {{"idle", 1, 1}});
  // writeSheet makes both files, so the atlas is removed afterwards to leave a valid descriptor
  // alone.
  std::filesystem::remove(resources.path() / "sprites/noAtlas.png");

  struct Case {
    const char* module;
    const char* named;
  };
  // The last name has an empty part and so no resource path; the log must carry the module name
  // itself.
  constexpr Case CASES[] = {{"sprites.noAtlas", "sprites/noAtlas.png"},
                            {"sprites.absent", "sprites/absent.json"},
                            {"sprites..absent", "sprites..absent"}};
  for (const auto& c : CASES) {
    // Made anew in each round, so the single line counted below belongs to this module.
    const LogCapture captured;
    EXPECT_EQ(engine::SpriteFactory::create(c.module), nullptr) << c.module;
    ASSERT_EQ(captured.captured().size(), 1u) << c.module;
    EXPECT_NE(captured.captured()[0].find(c.named), std::string::npos) << captured.captured()[0];
  }
}

TEST(sheetModule, committedBrokenDescriptorIsNamed) {
  const engine::App app;
  const UseResourceFolder data(QUORZEL_TEST_DATA_DIR);
  const LogCapture captured;
  EXPECT_EQ(engine::SheetModule("sprites.broken").load(), nullptr);
  ASSERT_EQ(captured.captured().size(), 1u);
  EXPECT_NE(captured.captured()[0].find("sprites/broken.json"), std::string::npos);
}

}  // namespace
