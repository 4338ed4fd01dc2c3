/*
 * Checks the highest reachable score of a level on small hand-made configurations, then the totals
 * that the test scene logs for the shipped levels. The second test has only the log to go by, so
 * it captures the lines, picks out the world and global figures with regular expressions and
 * checks that they add up.
 */
#include "screens/maxScores.hpp"

#include "buildPaths.hpp"
#include "core/context.hpp"
#include "screens/testScene.hpp"
#include "support/logCapture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>

namespace {

TEST(maxScores, everyOrbPerfectTheWholeBonusAndTheBestHoles) {
  struct Case {
    const char* name;
    nlohmann::json level;
    double max;
  };
  // The base is 2900 plus 1000 for each orb, so three orbs give 5900. It is multiplied by 4, or by
  // 16 when a multiball block is present; a missing tile list counts as having none.
  const Case CASES[] = {
      {"three orbs", {{"nbPickable", 3}, {"tileConfig", {{{"logicFile", "blocks.pickable"}}}}}, 5900 * 4},
      {"a multiball block", {{"nbPickable", 3}, {"tileConfig", {{{"logicFile", "blocks.pickable"}}, {{"logicFile", "blocks.multiball"}}}}}, 5900 * 16},
      {"no orbs", {{"nbPickable", 0}, {"tileConfig", nlohmann::json::array()}}, 2900 * 4},
      {"no tile list", {{"nbPickable", 1}}, 3900 * 4},
  };
  for (const Case& c : CASES) EXPECT_DOUBLE_EQ(game::levelMaxScore(c.level), c.max) << c.name;
}

TEST(maxScores, theTestScenePrintsEachWorldAndTheirSum) {
  engine::App app{{.headless = true, .resourceFolder = QUORZEL_RESOURCE_DIR}};
  game::Context context{app};
  app.scenes().registerScene(game::TestScene::NAME, [&] { return std::make_unique<game::TestScene>(context); });
  // Capturing has to begin before the scene is entered, or its lines could be missed.
  const testing_support::LogCapture log;
  app.scenes().gotoScene(game::TestScene::NAME);
  app.advance(1);

  std::vector<double> worlds;
  // A sum of logged scores cannot be negative, so a missing global line fails the last comparison.
  double global = -1;
  const std::regex world(R"(WORLDMAXSCORE\[(\d)\]=(\d+)$)");
  const std::regex all(R"(GLOBALMAXSCORE=(\d+)$)");
  for (const std::string& line : log.captured()) {
    std::smatch m;
    if (std::regex_search(line, m, world)) {
      // Worlds must be logged in order from 1: the first match finds the list empty and expects 0
      // + 1.
      EXPECT_EQ(std::stoi(m[1]), static_cast<int>(worlds.size()) + 1);
      worlds.push_back(std::stod(m[2]));
    } else if (std::regex_search(line, m, all)) {
      global = std::stod(m[1]);
    }
  }
  ASSERT_EQ(worlds.size(), 4u);
  EXPECT_GT(worlds[0], 0) << "world 1's levels ship with the game";
  EXPECT_DOUBLE_EQ(global, worlds[0] + worlds[1] + worlds[2] + worlds[3]);
}

}  // namespace
