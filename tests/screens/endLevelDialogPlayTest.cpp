// The end-of-level dialog as the game controller drives it on a real level.
#include "online/nativeHelper.hpp"
#include "play/controllerFixture.hpp"
#include "play/scoreController.hpp"
#include "screens/endLevelDialog.hpp"
#include "screens/shareScene.hpp"

#include <gtest/gtest.h>

namespace {

using engine::TouchPhase;

// Content coordinates of the dialog's retry button; a touch counts as a press only if it also
// begins there.
constexpr float RETRY_X = 123, BUTTONS_Y = 425;
constexpr int LONG_ENOUGH = 3000;

class endLevelDialogInPlay : public ::testing::Test, protected testing_support::ControllerFixture {
 protected:
  // Ends a try of level 1-1 through its middle hole and waits for the dialog.
  game::EndLevelDialog& finishTry() {
    // The order matters: the level must be open before the launch, and the ball must be in flight
    // before it is moved into the hole at (160, 530).
    openLevel("1-1");
    launchAndRelease();
    testing_support::FakeOrb orb(100);
    pick(orb);
    moveBall(160, 530);
    game::EndLevelDialog& dialog = controller.endLevelDialog();
    // This is EXPECT because a fatal assertion needs a void function. On failure the reference is
    // still returned and its group may be null, so callers assert the group before they
    // dereference it.
    EXPECT_TRUE(advanceUntil([&] { return dialog.displayGroup() && dialog.displayGroup()->isVisible(); }, LONG_ENOUGH));
    return dialog;
  }
  void touch(TouchPhase phase, float x, float y) { app.input().touch(0, phase, x, y, app.now()); }
};

TEST_F(endLevelDialogInPlay, countsTheTryUpAndRetryResetsIt) {
  game::EndLevelDialog& dialog = finishTry();
  ASSERT_NE(dialog.displayGroup(), nullptr);
  const double tryScore = score.getScore();
  // shownScore() climbs during the count-up, so it is compared with the try's score only once the
  // animation has ended.
  EXPECT_TRUE(advanceUntil([&] { return !dialog.isAnimating(); }, LONG_ENOUGH));
  EXPECT_EQ(dialog.shownScore(), tryScore);
  EXPECT_EQ(context.databaseHelper.getHighScore("1-1"), game::formatNumber(tryScore));
  forget();
  touch(TouchPhase::BEGAN, RETRY_X, BUTTONS_Y);
  touch(TouchPhase::ENDED, RETRY_X, BUTTONS_Y);
  EXPECT_EQ(dialog.displayGroup(), nullptr);
  EXPECT_FALSE(controller.isDialogShown());
  EXPECT_TRUE(heard("endPlay"));
}

TEST_F(endLevelDialogInPlay, aTouchPassingNearAButtonKeepsTheFinishedTryShown) {
  game::EndLevelDialog& dialog = finishTry();
  // The touch begins at (160, 100), outside the buttons, and only then slides onto retry.
  // Releasing it there must neither close the dialog nor start a new try.
  touch(TouchPhase::BEGAN, 160, 100);
  touch(TouchPhase::MOVED, RETRY_X, BUTTONS_Y);
  touch(TouchPhase::ENDED, RETRY_X, BUTTONS_Y);
  EXPECT_TRUE(controller.isDialogShown()) << "the pause button and the back key stay off";
  EXPECT_NE(dialog.displayGroup(), nullptr);
  // A true result means the key was consumed. Together with the absent "onPause" it shows that
  // back does not open the pause dialog over the finished try.
  EXPECT_TRUE(app.input().key("back", true)) << "taken while the finished try shows";
  app.input().key("back", false);
  EXPECT_FALSE(heard("onPause"));
}

TEST_F(endLevelDialogInPlay, theShareScreenAndBackKeepTheFinishedTryAsItWas) {
  app.scenes().registerScene(game::ShareScene::NAME, [this] { return std::make_unique<game::ShareScene>(context); });
  context.nativeHelper.openPage = [](std::string_view) { return true; };
  game::EndLevelDialog& dialog = finishTry();
  EXPECT_TRUE(advanceUntil([&] { return !dialog.isAnimating(); }, LONG_ENOUGH));
  const double shown = dialog.shownScore();
  // The first tap hits the dialog's share button and the other two land on the share screen, the
  // last one leading back to the level. Each needs the 60 ticks after it, or the next tap would
  // fall into a running transition.
  for (const engine::Point at : {engine::Point{269, BUTTONS_Y}, engine::Point{160, 166}, engine::Point{300, 20}}) {
    touch(TouchPhase::BEGAN, at.x, at.y);
    touch(TouchPhase::ENDED, at.x, at.y);
    app.advance(60);  // the share screen slides in, or fades back out
  }
  EXPECT_EQ(app.scenes().currentSceneName(), game::LevelScene::NAME);
  EXPECT_TRUE(context.databaseHelper.hasUnlockedLevels(10));
  EXPECT_TRUE(controller.isDialogShown()) << "the level is not built again";
  ASSERT_NE(dialog.displayGroup(), nullptr);
  EXPECT_TRUE(dialog.displayGroup()->isVisible());
  // An equal score shows that the return did not restart the count-up.
  EXPECT_EQ(dialog.shownScore(), shown);
  app.advance(10);
  EXPECT_FALSE(app.scenes().scene(game::ShareScene::NAME)->hasView()) << "purged after the return";
}

}  // namespace
