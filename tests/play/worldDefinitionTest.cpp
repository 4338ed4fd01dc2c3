// The shipped world list and world files.
#include "play/worldDefinition.hpp"

#include "core/gameConfiguration.hpp"
#include "engine/files/folders.hpp"
#include "engine/json/values.hpp"
#include "support/logCapture.hpp"
#include "support/tempResources.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

// Holds when resourcePath resolves the "img" entry and the path names a regular file; a folder of
// that name does not count.
bool pictureShips(const nlohmann::json& configuration) {
  const auto path = engine::files::resourcePath(engine::json::getString(configuration, "img", ""));
  return path && std::filesystem::is_regular_file(*path);
}

TEST(worldDefinition, theWorldListHoldsTheFourWorldsInOrderWithRisingRequirements) {
  const auto worlds = game::loadWorldList(game::GameConfiguration::worldsDefinitionFile());
  ASSERT_EQ(worlds.size(), 4u);
  // Levels per world, at three stars a level: 25 levels make 75 stars and the last world's 24 make
  // 72.
  constexpr int LEVELS[] = {25, 25, 25, 24};
  // Starts below zero so that the first world's requirement of 0 passes the strict comparison.
  int previousRequirement = -1;
  // Stars on offer in the worlds already passed. A world may ask for at most three fifths of them:
  // the second has 75 before it, so 45 passes (5 * 45 = 3 * 75) and 46 would fail.
  int starsBefore = 0;
  for (std::size_t i = 0; i < worlds.size(); ++i) {
    const auto& world = worlds[i];
    EXPECT_EQ(world.id, std::to_string(i + 1));
    EXPECT_EQ(world.totalStars, 3 * LEVELS[i]) << world.id;
    EXPECT_GT(world.requiredStar, previousRequirement) << world.id;
    // A player with two stars on most levels before it goes on.
    EXPECT_LE(5 * world.requiredStar, 3 * starsBefore) << world.id;
    previousRequirement = world.requiredStar;
    starsBefore += world.totalStars;
    EXPECT_EQ(engine::json::getString(world.touchableZone, "folder", ""), world.id);
    EXPECT_FALSE(engine::json::has(world.touchableZone, "type"));
    for (const auto* picture : {&world.imgLocked, &world.imgUnlocked, &world.titleLocked, &world.titleUnlocked}) {
      EXPECT_TRUE(pictureShips(*picture)) << picture->dump();
    }
    // Stops the test when the picture is absent, since the next line dereferences it.
    ASSERT_TRUE(world.plumo);
    EXPECT_TRUE(pictureShips(*world.plumo));
  }
  EXPECT_EQ(worlds[0].requiredStar, 0);
  EXPECT_LE(worlds[3].requiredStar, 3 * (25 + 25 + 25));
}

TEST(worldDefinition, theWorldFilesListAll99LevelsInOrder) {
  constexpr int LEVELS[] = {25, 25, 25, 24};
  int total = 0;
  for (int world = 1; world <= 4; ++world) {
    const auto file = game::loadWorldFile(std::to_string(world));
    ASSERT_EQ(static_cast<int>(file.levels.size()), LEVELS[world - 1]) << world;
    for (std::size_t i = 0; i < file.levels.size(); ++i) {
      const auto& level = file.levels[i];
      // Positions count from one within the world, so the ids run from 1-1 to 4-24.
      EXPECT_EQ(level.id, fmt::format("{}-{}", world, i + 1));
      EXPECT_TRUE(pictureShips(level.imgUnlocked)) << level.id;
      EXPECT_TRUE(pictureShips(level.imgLocked)) << level.id;
    }
    total += static_cast<int>(file.levels.size());
  }
  EXPECT_EQ(total, game::GameConfiguration::NB_LEVEL);
}

TEST(worldDefinition, entriesOfTheWrongShapeReadAsNothing) {
  EXPECT_TRUE(game::parseWorldList(nlohmann::json::object(), "test").empty());
  EXPECT_TRUE(game::parseWorldFile(nlohmann::json{{"levels", 3}}, "test").levels.empty());
  // A level entry without pictures is kept, and its picture field still reads as an object that
  // can be looked up by key.
  const auto file = game::parseWorldFile(nlohmann::json::parse(R"({"levels": [{"id": "1-1", "hideStar": true}]})"), "test");
  ASSERT_EQ(file.levels.size(), 1u);
  EXPECT_TRUE(file.levels[0].hideStar);
  EXPECT_TRUE(file.levels[0].imgLocked.is_object());
}

TEST(worldDefinition, aMissingOrUnreadableFileReadsAsAnEmptyWorldAndLogsOneLine) {
  struct Case {
    const char* what;
    std::optional<std::string> content;  // nothing: no file
  };
  const Case CASES[] = {{"missing", std::nullopt}, {"empty", ""}, {"malformed", "[{\"id\": "}, {"wrong shape", "7"}};
  for (const Case& c : CASES) {
    testing_support::TempResources resources;
    if (c.content) {
      // The same text serves as the list and as world 3. The last case, 7, is valid JSON but
      // neither a list nor an object, so it fails on its shape.
      resources.write("worlds/definition.json", *c.content);
      resources.write("worlds/3/definition.json", *c.content);
    }
    testing_support::LogCapture log;
    EXPECT_TRUE(game::loadWorldList(resources.path() / "worlds/definition.json").empty()) << c.what;
    EXPECT_EQ(log.captured().size(), 1u) << c.what;
    EXPECT_TRUE(game::loadWorldFile("3").levels.empty()) << c.what;
    // The capture still holds the list's line, so one more for the world file makes two.
    EXPECT_EQ(log.captured().size(), 2u) << c.what;
  }
}

}  // namespace
