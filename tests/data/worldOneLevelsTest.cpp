// The shipped levels of world 1 read back from the build's resource folder, fragments and
// constants expanded: every cell has a configuration of a known kind, every sheet, set and
// picture named exists, every polygon is convex with at most 8 points, the orbs match
// nbPickable, the stars ascend, the footer picture's hole labels are the level's multipliers
// and the designer's solution moves only movable blocks.
#include "artgen/footerHoles.hpp"
#include "blocks/kindRegistry.hpp"
#include "buildPaths.hpp"
#include "core/context.hpp"
#include "core/simpleTable.hpp"
#include "engine/json/values.hpp"
#include "play/levelData.hpp"
#include "play/levelLoader.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
namespace values = engine::json;
using nlohmann::json;

const fs::path RES = QUORZEL_RESOURCE_DIR;
nlohmann::json readFile(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// "sprites.ball" -> sprites/ball.json; "worlds.1.sprites.character" -> worlds/1/sprites/character.json
fs::path sheetPath(std::string name) {
  for (auto& c : name) c = c == '.' ? '/' : c;
  return RES / (name + ".json");
}

std::set<std::string> setsOf(const fs::path& descriptor) {
  std::set<std::string> names;
  const nlohmann::json sheet = readFile(descriptor);
  for (const auto& set : sheet.at("sets")) names.insert(set.at("name").get<std::string>());
  return names;
}

bool isConvex(const std::vector<engine::Point>& points) {
  int sign = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& a = points[i];
    const auto& b = points[(i + 1) % points.size()];
    const auto& c = points[(i + 2) % points.size()];
    const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (cross == 0) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return sign != 0;
}

// Walks every object of the tree, with its key path.
void visit(const json& node, const std::string& path, const std::function<void(const json&, const std::string&)>& fn) {
  if (node.is_object()) {
    fn(node, path);
    for (const auto& [key, value] : node.items()) visit(value, path + "." + key, fn);
  } else if (node.is_array()) {
    for (std::size_t i = 0; i < node.size(); ++i) visit(node[i], path + "[" + std::to_string(i) + "]", fn);
  }
}

// The world a level id names ("2-11-old": 2).
int worldOf(const std::string& id) { return id[0] - '0'; }
std::string moduleOf(const std::string& id) { return "worlds." + std::to_string(worldOf(id)) + "." + id; }

// Worlds 1 and 2 by name, with their earlier variants; every level of worlds 3 and 4 is ours, so
// they are all found in the built resource folder (the last, 4-24, counts its cage as the one
// thing to pick, and is played to its end by the checker's tests instead).
std::vector<std::string> levelIds() {
  std::vector<std::string> ids = {
      "1-1", "1-2", "1-3", "1-4", "1-5", "1-6", "1-7", "1-8", "1-9", "1-10", "1-11", "1-12", "1-13", "1-14", "1-15",
      "1-16", "1-17", "1-18", "1-19", "1-20", "1-21", "1-22", "1-23", "1-24", "1-25", "1-3-old", "1-4-old", "1-5-old",
      "1-6-old", "1-7-old", "1-9-old", "1-11-old", "1-12-old", "1-14-old", "1-15-old", "2-1", "2-2", "2-3", "2-4",
      "2-5", "2-6", "2-7", "2-8", "2-9", "2-10", "2-11", "2-12", "2-13", "2-14", "2-15", "2-16", "2-17", "2-18",
      "2-19", "2-20", "2-21", "2-22", "2-23", "2-24", "2-25", "2-1-old", "2-11-old", "2-18-old", "2-19-old", "2-21-old"};
  static const std::regex LATER_LEVEL("[34]-([0-9]+)");
  for (const char* world : {"3", "4"}) {
    std::vector<std::pair<int, std::string>> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(RES / "worlds" / world, error)) {
      const std::string id = entry.path().stem().string();
      std::smatch match;
      if (entry.path().extension() != ".json" || !std::regex_match(id, match, LATER_LEVEL) || id == "4-24") continue;
      found.emplace_back(std::stoi(match[1].str()), id);
    }
    std::sort(found.begin(), found.end());
    for (auto& [number, id] : found) ids.push_back(std::move(id));
  }
  return ids;
}

class worldOneLevels : public ::testing::TestWithParam<std::string> {
 protected:
  engine::App app{{.headless = true, .resourceFolder = RES}};
  game::Context context{app};
};

TEST_P(worldOneLevels, dataIsWhole) {
  const std::string id = GetParam();
  // Read as the level loader reads it: fragments, constants, cells and kinds checked.
  const auto definition = game::loadLevelData(moduleOf(id), context.kinds);
  ASSERT_TRUE(definition) << definition.error();
  const json& level = definition->json();
  ASSERT_TRUE(level.contains("tileMap")) << id;
  const auto& configs = level.at("tileConfig");
  std::map<int, int> cellsOf;
  int orbs = 0;
  for (const auto& row : level.at("tileMap")) {
    ASSERT_EQ(row.size(), level.at("tileMap")[0].size()) << id;
    for (const auto& cell : row) {
      // A cell with its own settings (a numbered orb's number) is an object around the id.
      const int n = cell.is_object() ? cell.at("id").get<int>() : cell.get<int>();
      if (n == 0) continue;
      ASSERT_GE(n, 1) << id;
      ASSERT_LE(n, static_cast<int>(configs.size())) << id << ": cell " << n << " has no configuration";
      const auto& conf = configs[static_cast<std::size_t>(n - 1)];
      EXPECT_TRUE(context.kinds.has(values::getString(conf, "logicFile", ""))) << id << ": " << conf.dump();
      // Coloured orbs are not collected; plain, numbered and timed ones are.
      const std::string kind = values::getString(conf, "logicFile", "");
      if (kind == "blocks.pickable" || kind == "blocks.sortedPickable" || kind == "blocks.timedPickable") ++orbs;
      ++cellsOf[n];
    }
  }
  EXPECT_EQ(level.at("nbPickable").get<int>(), orbs) << id;
  const auto& stars = level.at("stars");
  ASSERT_EQ(stars.size(), 3u) << id;
  EXPECT_LT(stars[0].get<double>(), stars[1].get<double>()) << id;
  EXPECT_LT(stars[1].get<double>(), stars[2].get<double>()) << id;
  // The picture "worlds/W/pyramid_footer_N.png" is drawn with the labels of footer N of world W.
  static const std::regex FOOTER_PICTURE("worlds/([0-9])/pyramid_footer_([0-9])\\.png");
  const std::string footerPicture = values::getString(level.at("footer"), "img", "");
  std::smatch footer;
  ASSERT_TRUE(std::regex_match(footerPicture, footer, FOOTER_PICTURE)) << id << ": footer " << footerPicture;
  const auto labels = artgen::footerHoleMultipliers(std::stoi(footer[1].str()), std::stoi(footer[2].str()));
  ASSERT_EQ(definition->scoreCoefficients.size(), labels.size()) << id;
  for (std::size_t hole = 0; hole < labels.size(); ++hole) {
    EXPECT_EQ(definition->scoreCoefficients[hole].multiplier, labels[hole]) << id << ": hole " << hole + 1 << " of " << footerPicture;
  }
  for (const auto& entry : level.at("triggerables")) {
    EXPECT_TRUE(context.kinds.has(values::getString(entry, "logicFile", ""))) << id << ": " << entry.dump();
  }

  visit(level, id, [&](const json& object, const std::string& path) {
    if (const auto* sheet = values::find(object, "spriteSheetName")) {
      const fs::path descriptor = sheetPath(sheet->get<std::string>());
      ASSERT_TRUE(fs::exists(descriptor)) << path << ": no sheet " << *sheet;
      const auto sets = setsOf(descriptor);
      for (const char* key : {"idleAnimationName", "appearAnimationName"}) {
        if (const auto* set = values::find(object, key)) {
          EXPECT_TRUE(sets.contains(set->get<std::string>())) << path << ": sheet " << *sheet << " has no set " << *set;
        }
      }
    }
    for (const char* key : {"img", "clickedImage"}) {
      if (const auto* picture = values::find(object, key)) {
        EXPECT_TRUE(fs::exists(RES / picture->get<std::string>())) << path << ": no picture " << *picture;
      }
    }
    if (const auto* shape = values::find(object, "shape")) {
      std::vector<engine::Point> points;
      for (std::size_t i = 0; i + 1 < shape->size(); i += 2) {
        points.push_back({(*shape)[i].get<float>(), (*shape)[i + 1].get<float>()});
      }
      EXPECT_LE(points.size(), 8u) << path;
      EXPECT_TRUE(isConvex(points)) << path << ": " << shape->dump();
    }
  });

  // Every solution entry that finds a block moves a movable one, and a solution moves every
  // movable block of the grid once.
  const std::string text = values::getString(level, "editorSolution", "");
  std::stringstream solution(text);
  std::map<int, int> entriesOf;
  for (std::string entry; std::getline(solution, entry, ',');) {
    const int n = std::stoi(entry.substr(entry.find(':') + 1));
    ASSERT_LE(n, static_cast<int>(configs.size())) << id << ": " << entry;
    ++entriesOf[n];
    if (!cellsOf.contains(n)) continue;
    const auto& conf = configs[static_cast<std::size_t>(n - 1)];
    EXPECT_TRUE(values::getBool(conf, "draggable", false) || values::getBool(conf, "rotatable", false)) << id << ": " << entry;
  }
  if (text.empty()) return;
  for (const auto& [n, cells] : cellsOf) {
    const auto& conf = configs[static_cast<std::size_t>(n - 1)];
    if (!values::getBool(conf, "draggable", false) && !values::getBool(conf, "rotatable", false)) continue;
    EXPECT_EQ(entriesOf[n], cells) << id << ": configuration " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(levels, worldOneLevels, ::testing::ValuesIn(levelIds()),
                         [](const auto& info) {
                           std::string name = "level_" + info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The later worlds add tiles of their own kinds beside these.
TEST(worldOneTiles, thirtyOneStandardConfigurations) {
  const json tiles = readFile(RES / "worlds/tiles.json");
  for (const char* name :
       {"squareTile", "triangleLeftTile", "triangleLeftAltTile", "triangleRightTile", "fixedSquareTile",
        "fixedTriangleRightTile", "fixedTriangleLeftTile", "wallTriangleLeftTile", "solidWallTriangleLeftTile",
        "squareBumperTile", "squareBumperOneShapeTile", "fixedSquareBumperTile", "triangleBumperTile", "roundBumperTile",
        "solidRoundBumperTile", "solidRoundBumper18Tile", "fixedRoundBumperTile", "roundBumperSquareBodyTile", "orbTile",
        "yellowOrbTile", "greenOrbTile", "blueOrbTile", "timedOrbTile", "multiballTile", "largeTeleportTile",
        "smallTeleportTile", "destroyableSquareTile", "spikedSquareTile", "spikedSquareImageTile", "canonTile",
        "magnetTile"}) {
    EXPECT_TRUE(tiles.contains(name)) << name;
  }
}

}  // namespace

namespace {

// Every level builds through the level loader with the game's kinds and the build's art, lays out
// its designer's solution, and frees again.
TEST_P(worldOneLevels, buildsAndLaysOutItsSolution) {
  const std::string id = GetParam();
  context.physics.start();
  auto& group = app.stage().scenes().emplace<engine::Group>();
  const auto definition = game::loadLevelData(moduleOf(id), context.kinds);
  ASSERT_TRUE(definition);
  const auto positions = game::unserializeSimpleTable(definition->editorSolution.value_or(""));
  ASSERT_TRUE(context.levelLoader.loadLevel(worldOf(id), id, group, &positions)) << id;
  app.advance(40);
  EXPECT_EQ(context.levelLoader.getNbPickable(), definition->nbPickable);
  context.levelLoader.destroyLauncher();
  context.levelLoader.freeRessources(nullptr);
  app.advance();
}

}  // namespace
