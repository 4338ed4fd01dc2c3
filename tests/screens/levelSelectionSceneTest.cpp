/*
 * Checks the level selection against small worlds written to a temporary resource folder: tile
 * places, which levels open, stars, taps, alerts and the ways back. A test first writes a world
 * with makeWorld, then sets progress in the database, and only then enters the scene, which is
 * built anew on each visit. Tests that enter more than once go back to the world selection in
 * between and wait for the change to finish.
 */
#include "screenFixture.hpp"
#include "buildPaths.hpp"

#include "support/tempResources.hpp"

#include <fmt/format.h>

#include <filesystem>

namespace {

using game::LevelSelectionScene;
using nlohmann::json;

// A world of `count` levels with its own background (no scenery sheets needed), and the data
// modules of the levels listed in `shipped`.
class levelSelection : public testing_support::ScreenFixture {
 protected:
  levelSelection() {
    // The world selection, where these tests go back to, draws from the real resources.
    const std::filesystem::path real = QUORZEL_RESOURCE_DIR;
    for (const char* name : {"worlds/water.json", "worlds/water.png", "sprites/character.json", "sprites/character.png",
                             "worlds/definition.json", "worlds/common/font_level_selection.png", "worlds/page.png"}) {
      // copy_file does not create missing folders, so the parent has to exist first.
      std::filesystem::create_directories((resources.path() / name).parent_path());
      std::filesystem::copy_file(real / name, resources.path() / name);
    }
  }

  // Level ids count from 1, as in "1-1". `shipped` and `hidden` hold those same numbers: a shipped
  // level gets a module holding an empty object, a hidden one gets "hideStar". The tile
  // coordinates of 1,1 differ from every grid place, which lets a test tell that the scene ignores
  // them.
  void makeWorld(int world, int count, const std::vector<int>& shipped, const std::vector<int>& hidden = {}) {
    json levels = json::array();
    for (int i = 1; i <= count; ++i) {
      json level = {{"id", fmt::format("{}-{}", world, i)},
                    {"img_unlocked", {{"img", "open.png"}, {"width", 54}, {"height", 54}, {"x", 1}, {"y", 1}}},
                    {"img_locked", {{"img", "locked.png"}, {"width", 54}, {"height", 54}}}};
      if (std::find(hidden.begin(), hidden.end(), i) != hidden.end()) level["hideStar"] = true;
      levels.push_back(level);
    }
    const json file = {{"background", {{"img", "bg.png"}, {"width", 320}, {"height", 480}, {"x", 160}, {"y", 240}}},
                       {"levels", levels}};
    resources.write(fmt::format("worlds/{}/definition.json", world), file.dump());
    for (int i : shipped) resources.write(fmt::format("worlds/{}/{}-{}.json", world, world, i), "{}");
  }

  LevelSelectionScene& enter(int world) {
    // Set before the change of scene, since the scene takes its world from here.
    context.gameConfiguration.runtimeConfiguration.selectedWorld = world;
    go(LevelSelectionScene::NAME);
    return *scene<LevelSelectionScene>(LevelSelectionScene::NAME);
  }

  testing_support::TempResources resources;
};

TEST_F(levelSelection, levelsStandInFiveColumnsOfFiveRows) {
  struct Case {
    int position;
    float x, y;
  };
  // Positions count from 1, with 61 points between columns and 70 between rows. Position 13 is
  // index 12, so column 2 and row 2: x = 38 + 2 * 61 = 160 and y = 85 + 2 * 70 = 225.
  constexpr Case CASES[] = {{1, 38, 85}, {2, 99, 85}, {5, 282, 85}, {6, 38, 155}, {13, 160, 225}, {25, 282, 365}};
  for (const Case& c : CASES) {
    const auto place = LevelSelectionScene::placeOf(c.position);
    EXPECT_FLOAT_EQ(place.x, c.x) << c.position;
    EXPECT_FLOAT_EQ(place.y, c.y) << c.position;
  }
}

TEST_F(levelSelection, openLevelsWithAModuleAreTappableAndTheOthersLocked) {
  // Opening takes both an unlocked level and a module. 1-1 is open without being unlocked here,
  // 1-3 has a module but stays locked, and 1-4 is unlocked without a module, so just the first two
  // tiles are open.
  makeWorld(1, 25, {1, 2, 3});
  context.databaseHelper.unlockLevel("1-2");
  context.databaseHelper.unlockLevel("1-4");  // open, but its module does not ship
  auto& selection = enter(1);
  const auto tiles = selection.tiles();
  ASSERT_EQ(tiles.size(), 25u);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const auto place = LevelSelectionScene::placeOf(static_cast<int>(i) + 1);
    EXPECT_FLOAT_EQ(tiles[i]->x(), place.x);  // whatever the configuration says
    EXPECT_FLOAT_EQ(tiles[i]->y(), place.y);
    EXPECT_EQ(tiles[i]->picture(), i < 2 ? "open.png" : "locked.png") << i;
  }
  ASSERT_EQ(selection.tapTargets().size(), 2u);
  EXPECT_EQ(selection.tapTargets()[1].levelId, "1-2");
}

TEST_F(levelSelection, miniStarsShowTheBestRunUnlessHidden) {
  makeWorld(1, 4, {1, 2, 3, 4}, {3});
  for (const char* id : {"1-2", "1-3", "1-4"}) context.databaseHelper.unlockLevel(id);
  context.databaseHelper.persistHighScore("1-1", 9000, 2);
  context.databaseHelper.persistHighScore("1-3", 9000, 3);
  auto& selection = enter(1);
  const auto stars = selection.miniStars();
  // Three stars per level in level order. 1-1 has two lit from its best run, while 1-2 and 1-4 are
  // open but unplayed and show three unlit ones.
  const std::vector<std::string> expected = {"on", "on", "off", "off", "off", "off", "off", "off", "off"};
  ASSERT_EQ(stars.size(), expected.size());  // 1-1, 1-2 and 1-4: 1-3 hides its stars
  for (std::size_t i = 0; i < stars.size(); ++i) {
    EXPECT_EQ(stars[i]->picture(), "worlds/common/mini_star_" + expected[i] + ".png") << i;
    // Indices 0 to 2 belong to 1-1, 3 to 5 to 1-2 and 6 to 8 to 1-4. Index 4 is the middle star of
    // 1-2: 99 - 10 + 12 = 101.
    const float baseX = LevelSelectionScene::placeOf(i < 3 ? 1 : i < 6 ? 2 : 4).x;
    EXPECT_FLOAT_EQ(stars[i]->x(), baseX - 10 + 12 * static_cast<float>(i % 3));
    EXPECT_FLOAT_EQ(stars[i]->y(), 85 + 20);
  }
}

TEST_F(levelSelection, aTapCloserThan30PointsOpensTheLevelOnce) {
  makeWorld(1, 25, {1, 2});
  context.databaseHelper.unlockLevel("1-2");
  struct Case {
    float dx;
    bool opens;
  };
  // The distance is measured from the centre of 1-2 at 99,85, and the limit itself is outside: 29
  // opens, 30 does not.
  constexpr Case CASES[] = {{29, true}, {30, false}, {0, true}};
  for (const Case& c : CASES) {
    sounds.clear();
    enter(1);
    tap(99 + c.dx, 85);
    tap(99 + c.dx, 85);  // a second tap during the blink
    // 160,85 is the centre of 1-3, which has no module and was never unlocked.
    tap(38 + 61 * 2, 85);  // and one on a locked tile
    // The whole list is compared, so a second stamp or any other sound fails too.
    EXPECT_EQ(sounds, std::vector<std::string>(c.opens ? 1 : 0, "stamp")) << c.dx;
    EXPECT_EQ(context.gameConfiguration.runtimeConfiguration.currentLevel.value_or(""), c.opens ? "1-2" : "") << c.dx;
    // Cleared so that the next case cannot pass on the level this one chose.
    context.gameConfiguration.runtimeConfiguration.currentLevel.reset();
    go(game::WorldSelectionScene::NAME);
    wait(400);
  }
}

TEST_F(levelSelection, theCounterReadsTheWorldsStarsOutOfThreePerLevel) {
  makeWorld(4, 24, {1});
  context.databaseHelper.persistHighScore("4-1", 100, 2);
  auto& selection = enter(4);
  EXPECT_EQ(selection.tiles().size(), 24u);
  engine::Group* counter = selection.starCounter();
  ASSERT_NE(counter, nullptr);
  // 24 levels of three stars give 72. Four characters 14 points apart span 42, so the first stands
  // at 224 and the last at 266.
  ASSERT_EQ(counter->numChildren(), 4u);  // "2/72", centred on 245
  EXPECT_FLOAT_EQ(counter->child(0).x(), 245 - 1.5f * 14);
  EXPECT_FLOAT_EQ(counter->child(3).x(), 245 + 1.5f * 14);
}

TEST_F(levelSelection, theInterstitialIsAskedOnEveryEntryOnceLevel16IsOpen) {
  makeWorld(1, 25, {1});
  enter(1);
  go(game::WorldSelectionScene::NAME);
  wait(400);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "showInterstitial"), 0);
  // With 1-1 alone open the first visit asked for nothing; `calls` is not cleared, so the final
  // count of 2 comes from the two visits below.
  context.databaseHelper.unlockLevel("1-6");
  for (int visit = 0; visit < 2; ++visit) {
    enter(1);
    go(game::WorldSelectionScene::NAME);
    wait(400);
  }
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "showInterstitial"), 2);
}

TEST_F(levelSelection, theRatingAlertComesOncePerThresholdReached) {
  makeWorld(1, 25, {1});
  int alerts = 0;
  context.alerts.setResponder([&alerts](const engine::system::Alert&) {
    ++alerts;
    return 2;  // "I'm too busy now"
  });
  // The stars pass two thresholds at once, yet two entries give a single alert, because both
  // thresholds are marked as shown together. 54 is not reached and stays unmarked.
  earnStars(13, 3);  // 39 stars: thresholds 18 and 36 reached
  enter(1);
  go(game::WorldSelectionScene::NAME);
  wait(400);
  enter(1);
  EXPECT_EQ(alerts, 1);
  EXPECT_TRUE(context.databaseHelper.hasShownRatingBox(18));
  EXPECT_TRUE(context.databaseHelper.hasShownRatingBox(36));
  EXPECT_FALSE(context.databaseHelper.hasShownRatingBox(54));
}

TEST_F(levelSelection, eachVisitBuildsTheScreenAfresh) {
  makeWorld(1, 25, {1});
  // Not to be dereferenced once the scene is left. Comparing it with the second pointer would
  // prove nothing, as a new scene may get the same address; the null lookup below is what shows
  // that the old one is gone.
  auto* first = &enter(1);
  go(game::WorldSelectionScene::NAME);
  wait(400);
  EXPECT_EQ(app.scenes().scene(LevelSelectionScene::NAME), nullptr);
  // && keeps the press before the release.
  EXPECT_TRUE(app.input().key("back", true) && app.input().key("back", false));  // the world selection's
  wait(400);
  auto* second = &enter(1);
  EXPECT_NE(second, nullptr);
  (void)first;
}

TEST_F(levelSelection, theBackButtonAndKeyGoToTheWorldSelection) {
  makeWorld(1, 25, {1});
  enter(1);
  // A release without a press before it is not taken by the scene.
  EXPECT_FALSE(app.input().key("back", false));
  tap(45, 440);
  wait(300);
  EXPECT_EQ(app.scenes().currentSceneName(), game::WorldSelectionScene::NAME);
  // The button has already left the scene, so the key needs a fresh visit.
  enter(1);
  EXPECT_TRUE(app.input().key("back", true));
  EXPECT_TRUE(app.input().key("back", false));
  wait(300);
  EXPECT_EQ(app.scenes().currentSceneName(), game::WorldSelectionScene::NAME);
}

}  // namespace
