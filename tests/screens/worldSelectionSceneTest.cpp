/*
 * Runs the world selection on a headless app and checks what arriving at a page unlocks, where
 * taps lead, and how the counter, rank box and dimmed offers look. A test first sets stars or
 * flags, then enters the screen and moves its board, and reads the outcome from the database, the
 * current scene or the recorded calls. Tests about the first moments after entry call go()
 * directly, because enter() already waits out the delay during which touches are ignored. Page
 * elements are asked for by 1-based page, while the board's current page counts from 0.
 */
#include "screens/worldPage.hpp"
#include "screenFixture.hpp"

namespace {

using game::WorldSelectionScene;

class worldSelection : public testing_support::ScreenFixture {
 protected:
  // Without the wait, taps made right after entry would be ignored. The reference belongs to the
  // scene, so it must be fetched again once removeScene() has been called.
  WorldSelectionScene& enter() {
    go(WorldSelectionScene::NAME);
    wait(WorldSelectionScene::ARM_DELAY_MS);
    return *scene<WorldSelectionScene>(WorldSelectionScene::NAME);
  }
  // Arrives at a 1-based page as a finished slide does.
  void arriveAt(WorldSelectionScene& world, int page) {
    // The board counts from 0, so world 2 is its page 1 and the promotional page 5 is its page 4.
    world.board()->changePage(page - 1);
    wait(2000);
  }
  void tapWorldPage() { tap(160, 220); }
};

TEST_F(worldSelection, arrivingWithEnoughStarsOpensTheWorldAndItsFirstLevel) {
  struct Case {
    int levelsWithThreeStars;
    int extraStar;
    bool opens;
  };
  const Case CASES[] = {{12, 0, true}, {11, 2, false}};  // 36 and 35 stars; world 2 needs 36
  for (const Case& c : CASES) {
    // Each case has its own save; otherwise world 2, opened by the 36-star case, would still be
    // open in the 35-star case.
    testing_support::TempFolder save;
    context.openStorage(save.path());
    earnStars(c.levelsWithThreeStars);
    // Eleven levels give 33 stars and these 2 make 35, one short of the threshold.
    if (c.extraStar) context.databaseHelper.persistHighScore("1-25", 10, c.extraStar);
    // Drops the scene used with the earlier save, so that the elements read below are not left
    // over from that case.
    app.scenes().removeScene(WorldSelectionScene::NAME);
    auto& world = enter();
    // The elements are pointers, so a changed list means that the page was given other objects,
    // not merely that some were altered in place.
    const auto before = world.board()->pageElements(2);
    arriveAt(world, 2);
    EXPECT_EQ(context.databaseHelper.isWorldUnlocked(2), c.opens);
    EXPECT_EQ(context.databaseHelper.isLevelUnlocked("2-1"), c.opens);
    EXPECT_EQ(world.board()->pageElements(2) != before, c.opens);

    tapWorldPage();
    wait(500);
    EXPECT_EQ(app.scenes().currentSceneName(), c.opens ? "levelSelectionScene" : WorldSelectionScene::NAME);
    if (c.opens) {
      EXPECT_EQ(context.gameConfiguration.runtimeConfiguration.selectedWorld, 2);
      EXPECT_EQ(sounds.back(), "UIbuttonPushed");
      go(WorldSelectionScene::NAME);
    }
  }
}

// Three stars on each of 75 levels make 225, far beyond the 36 that world 2 needs, so a lack of
// stars cannot be what keeps it locked.
TEST_F(worldSelection, theFirstAndThePromotionalPagesNeverUnlockAnything) {
  earnStars(75);
  auto& world = enter();
  arriveAt(world, 1);
  arriveAt(world, 5);
  for (int w = 2; w <= 4; ++w) EXPECT_FALSE(context.databaseHelper.isWorldUnlocked(w)) << w;
}

TEST_F(worldSelection, thePromotionalPageOffersRatingAndMoreGames) {
  auto& world = enter();
  arriveAt(world, 5);
  tap(160, 240);  // inside both zones: the rating zone was added first
  tap(160, 320);  // the button's zone only
  // The whole list is compared: entry asks for the ranks once, and each tap adds exactly one call,
  // even the first one, which lies in two zones.
  EXPECT_EQ(calls, (std::vector<std::string>{"getRanks:global", "openStoreRating", "showMoreInfo"}));
}

// Settled on a page, the player sees that page alone over the scenery: the volcano's edge holds
// no strip of the promotional page, and the promotional picture covers the screen to its top.
TEST_F(worldSelection, aSettledPageShowsAloneAndThePromotionalPictureCoversTheScreen) {
  auto& world = enter();
  arriveAt(world, 4);
  for (const auto* object : world.board()->pageElements(5)) EXPECT_FALSE(object->isVisible());
  arriveAt(world, 5);
  const auto promotional = world.board()->pageElements(5);
  // Stops the test before front() is called on an empty list, which would be undefined.
  ASSERT_FALSE(promotional.empty());
  const engine::Bounds cover = promotional.front()->contentBounds();
  EXPECT_LE(cover.yMin, 0);
  EXPECT_GE(cover.yMax, engine::CONTENT_HEIGHT);
  EXPECT_LE(cover.xMin, 0);
  EXPECT_GE(cover.xMax, engine::CONTENT_WIDTH);
  for (int page = 1; page <= 4; ++page) {
    for (const auto* object : world.board()->pageElements(page)) EXPECT_FALSE(object->isVisible()) << page;
  }
}

// Without a store page the rating page shows dimmed, as the title's online buttons do offline,
// and a tap on it does nothing.
TEST_F(worldSelection, withoutAStorePageTheRatingPageShowsDimmedAndDoesNothing) {
  // Set before entry, so the screen is never shown with the rating on offer.
  storeRating = false;
  auto& world = enter();
  arriveAt(world, 5);
  tap(160, 240);  // inside both zones: the rating zone was added first
  // The tap also lies in the zone for more games, so this shows that the dimmed rating does not
  // let it through to showMoreInfo.
  EXPECT_EQ(calls, std::vector<std::string>{"getRanks:global"});
  ASSERT_NE(world.ratingPicture(), nullptr);
  EXPECT_FLOAT_EQ(world.ratingPicture()->alpha(), game::MainScene::OFFLINE_ALPHA);
}

TEST_F(worldSelection, withoutAPageToOpenMoreGamesShowsDimmedAndDoesNothing) {
  moreInfo = false;
  auto& world = enter();
  arriveAt(world, 5);
  tap(160, 320);
  EXPECT_EQ(calls, std::vector<std::string>{"getRanks:global"});
  const auto* discover = world.moreGamesButton();
  ASSERT_NE(discover, nullptr);
  EXPECT_FLOAT_EQ(discover->alpha(), game::MainScene::OFFLINE_ALPHA);
}

TEST_F(worldSelection, aFinishedWorldSlidesToTheNextPageOnEntry) {
  earnStars(25);
  context.gameConfiguration.runtimeConfiguration.newWorldUnlocked = 2;
  // Not enter(), whose wait would use up part of the slide that has to be observed from its start.
  go(WorldSelectionScene::NAME);
  auto& world = *scene<WorldSelectionScene>(WorldSelectionScene::NAME);
  // Twelve frames are 200 ms at 60 frames a second, a moment when the slide is still running.
  app.advance(12);
  EXPECT_FALSE(context.databaseHelper.isWorldUnlocked(2));  // not before the slide has ended
  wait(400);
  EXPECT_EQ(world.board()->currentPage(), 1);
  EXPECT_TRUE(context.databaseHelper.isWorldUnlocked(2));
  // The request is used up, so it does not stay set for a later entry.
  EXPECT_FALSE(context.gameConfiguration.runtimeConfiguration.newWorldUnlocked);
}

TEST_F(worldSelection, theStarCounterShowsTheGameTotalOutOf297) {
  struct Case {
    int levels;
    std::vector<float> glyphX;
  };
  // Glyphs stand 15 points apart and end at x 270. A total of 0 needs five of them, from 210; four
  // levels give 12 stars, whose second digit moves the start left to 195.
  const Case CASES[] = {{0, {210, 225, 240, 255, 270}}, {4, {195, 210, 225, 240, 255, 270}}};
  for (const Case& c : CASES) {
    testing_support::TempFolder save;
    context.openStorage(save.path());
    earnStars(c.levels);
    // Goes through the title so that the world selection is entered anew with this case's stars.
    go(game::MainScene::NAME);
    wait(300);
    auto& world = enter();
    engine::Group* counter = world.starCounter();
    ASSERT_NE(counter, nullptr);
    std::vector<float> glyphX;
    for (std::size_t i = 0; i < counter->numChildren(); ++i) {
      glyphX.push_back(counter->child(i).x());
      EXPECT_FLOAT_EQ(counter->child(i).y(), 28);
    }
    // Only the positions matter, not the order in which the glyphs were added to the group.
    std::sort(glyphX.begin(), glyphX.end());
    EXPECT_EQ(glyphX, c.glyphX) << c.levels;
  }
}

TEST_F(worldSelection, touchesInTheFirst200MsDoNotReachTheBoard) {
  earnStars(75);
  go(WorldSelectionScene::NAME);
  auto& world = *scene<WorldSelectionScene>(WorldSelectionScene::NAME);
  // A 100-point drag to the left, over within 100 ms of entry. If the board received it, the page
  // or the board's x would differ from 0 below.
  app.input().touch(0, engine::TouchPhase::BEGAN, 200, 265, app.now());
  app.input().touch(0, engine::TouchPhase::MOVED, 100, 265, app.now() + 50);
  app.input().touch(0, engine::TouchPhase::ENDED, 100, 265, app.now() + 100);
  wait(600);
  EXPECT_EQ(world.board()->currentPage(), 0);
  EXPECT_FLOAT_EQ(world.board()->x(), 0);
}

TEST_F(worldSelection, theBackKeyIsClaimedOnlyForItsOwnPress) {
  go(game::MainScene::NAME);
  wait(300);
  enter();
  EXPECT_FALSE(app.input().key("back", false));  // an "up" without its "down"
  EXPECT_FALSE(app.input().key("menu", true));
  EXPECT_EQ(app.scenes().currentSceneName(), WorldSelectionScene::NAME);
  // Once the press is claimed its release is claimed too, unlike the lone release above.
  EXPECT_TRUE(app.input().key("back", true));
  EXPECT_TRUE(app.input().key("back", false));
  wait(300);
  EXPECT_EQ(app.scenes().currentSceneName(), game::MainScene::NAME);
}

TEST_F(worldSelection, theRankBoxShowsTheLastRankAndALateAnswerIsDropped) {
  auto& world = enter();
  // Entry has asked for the ranks and the fixture keeps the callback, which lets the test choose
  // when the answer arrives.
  ASSERT_TRUE(rankAnswer);
  rankAnswer(nlohmann::json{{"ranks", {{"geo", nlohmann::json::array()}}}});
  EXPECT_EQ(world.rankBox(), nullptr);
  // Of the two entries, 120 and 7, the box shows the last, not the first. The empty list before it
  // made no box at all.
  rankAnswer(nlohmann::json{{"ranks", {{"geo", {{{"rank", 120}}, {{"rank", 7}}}}}}});
  ASSERT_NE(world.rankBox(), nullptr);
  EXPECT_EQ(dynamic_cast<engine::Text&>(world.rankBox()->child(2)).text(), "7");
  EXPECT_FLOAT_EQ(world.rankBox()->x(), 86);
  EXPECT_FLOAT_EQ(world.rankBox()->y(), 35);
  tap(40, 30);
  EXPECT_EQ(calls.back(), "showLeaderboard:global");

  // A copy of the callback, called after the screen was left. The scene object is still read then,
  // so leaving must not destroy it.
  const auto late = rankAnswer;
  go(game::MainScene::NAME);
  wait(300);
  EXPECT_EQ(world.rankBox(), nullptr);
  late(nlohmann::json{{"ranks", {{"geo", {{{"rank", 3}}}}}}});
  EXPECT_EQ(world.rankBox(), nullptr);
}

}  // namespace
