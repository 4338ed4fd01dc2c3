/*
 * Prepares the files and the physics that a play needs before a test loads a level. The
 * constructor copies the committed levels into the temporary resource folder, adds the sprite
 * sheets and then starts the configured physics. A test can afterwards write further levels into
 * the same folder, either from JSON or as raw text. minimalLevel supplies a JSON level to start
 * from, which a test may change before writing it.
 */
#include "support/playFixture.hpp"
#include "buildPaths.hpp"

#include "engine/sprite/sheetFixture.hpp"

#include <filesystem>

namespace testing_support {

// The group comes from the app's stage, so it relies on the app being declared, and thus built,
// before levelGroup. The resource folder is declared earlier still and is in place when the app is
// made.
PlayFixture::PlayFixture() : levelGroup(app.stage().scenes().emplace<engine::Group>()) {
  // The target folder already exists; the recursive copy puts the contents of "levels" directly
  // into it, subfolders included.
  std::filesystem::copy(std::filesystem::path(QUORZEL_TEST_DATA_DIR) / "levels", resources.path(),
                        std::filesystem::copy_options::recursive);
  writeSheet(resources, "sprites.ball", 500, {{"idle", 1}, {"explosed", 15}, {"red", 1}, {"green", 1}, {"blue", 1}});
  writeSheet(resources, "sprites.launcher", 500, {{"launcher", 61}});
  writeSheet(resources, "sprites.blast", 500, {{"blast_x2", 4}, {"blast_x4", 4}});
  writeSheet(resources, "sprites.selector", 500, {{"selector", 2, 0}});
  writeSheet(resources, "sprites.selector_rotate", 500, {{"selector_rotate", 2, 0}});
  writeSheet(resources, "sprites.laser", 500, {{"red", 1}, {"green", 1}, {"hit", 2}});
  writeSheet(resources, "sprites.laser_light", 500, {{"laser_light", 2, 0}});
  writeSheet(resources, "sprites.item", 500, {{"item", 2, 0}});
  writeSheet(resources, "sprites.spikes", 500, {{"spikes", 1}});
  writeSheet(resources, "sprites.orb_blowup", 500, {{"blowup", 2}});
  auto& physics = context.physics;
  physics.setScale(static_cast<float>(game::GameConfiguration::PHYSICS_SCALE));
  physics.setGravity({0, static_cast<float>(game::GameConfiguration::GRAVITY_FORCE)});
  physics.setIterations(game::GameConfiguration::PHYSICS_VELOCITY_ITERATION,
                        game::GameConfiguration::PHYSICS_POSITION_ITERATION);
  physics.start();
}

// Serializes the level and shares the path rule of writeLevelText.
void PlayFixture::writeLevel(int world, const std::string& levelId, const nlohmann::json& level) const {
  writeLevelText(world, levelId, level.dump());
}

// Takes the text as it stands, so it need not be valid JSON. World 1 with id "1-2" becomes
// worlds/1/1-2.json, which is loaded as "worlds.1.1-2".
void PlayFixture::writeLevelText(int world, const std::string& levelId, const std::string& text) const {
  resources.write("worlds/" + std::to_string(world) + "/" + levelId + ".json", text);
}

nlohmann::json minimalLevel(float tileW, float tileH, int columns, int rows) {
  using nlohmann::json;
  // The outer array holds rows and each row holds its columns, so a cell is read as
  // map[row][column]. Three columns and two rows give [[0,0,0],[0,0,0]].
  json map = json::array();
  for (int r = 0; r < rows; ++r) map.push_back(json::array());
  for (auto& row : map) {
    for (int c = 0; c < columns; ++c) row.push_back(0);
  }
  // Lists of pairs that start with a string become JSON objects, the number lists become arrays;
  // json::array keeps tileConfig a list although it has one entry.
  return {{"tileSize", {{"w", tileW}, {"h", tileH}}},
          {"tileMap", map},
          {"tileConfig", json::array({{{"$use", "squareTile"}}})},
          {"startPosition", {{"x", 160}, {"y", 70}}},
          {"launcherPosition", {{"x", 160}, {"y", 56}}},
          {"footer", {{"$use", "world1.footer"}}},
          {"scoreCoefficients", {{-134, -84, 2}, {-25, 25, 4}, {84, 134, 2}}},
          {"stars", {2000, 7000, 14000}},
          {"nbPickable", 0}};
}

}  // namespace testing_support
