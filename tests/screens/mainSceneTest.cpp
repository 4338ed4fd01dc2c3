/*
 * Drives the title screen through a running app: tests enter the scene, send touches, let time
 * pass with wait or advance, then read the scene's parts and the calls and sounds the fixture
 * recorded. The scene outlives a change of screen and is rebuilt only after removeScene, so a test
 * that needs a fresh title leaves it, removes it and enters again. Touch positions are screen
 * coordinates, and one spot can mean different things over time: 45,440 opens the options and,
 * while they are open, closes them.
 */
#include "screenFixture.hpp"

namespace {

using engine::TouchPhase;
using game::MainScene;

class mainScene : public testing_support::ScreenFixture {
 protected:
  // The scene lookup gives a pointer that is dereferenced unchecked, so the change of screen has
  // to come first.
  MainScene& enter() {
    go(MainScene::NAME);
    return *scene<MainScene>(MainScene::NAME);
  }
  // Press and release are separate so that a test can let frames pass, or check the screen,
  // between the two.
  void press(float x, float y) { app.input().touch(0, TouchPhase::BEGAN, x, y, app.now()); }
  void release(float x, float y) { app.input().touch(0, TouchPhase::ENDED, x, y, app.now()); }
};

TEST_F(mainScene, theOnlineButtonsFollowTheServiceSwitchAndTheNetwork) {
  struct Case {
    bool enabled;
    bool network;
    float alpha;  // 0: no buttons
  };
  constexpr Case CASES[] = {{true, true, 1}, {true, false, 0.3f}, {false, true, 0}, {false, false, 0}};
  for (const Case& c : CASES) {
    context.gameConfiguration.enableScoreflex = c.enabled;
    network = c.network;
    // The buttons are decided when the title is built, so each case leaves the screen, removes the
    // scene and enters a new one under the new switch and network values.
    go(game::WorldSelectionScene::NAME);
    wait(300);
    app.scenes().removeScene(MainScene::NAME);
    auto& title = enter();
    calls.clear();
    wait(200);
    ASSERT_EQ(title.scoreflexButton() != nullptr, c.alpha > 0);
    ASSERT_EQ(title.moreButton() != nullptr, c.alpha > 0);
    if (c.alpha == 0) continue;
    EXPECT_FLOAT_EQ(title.scoreflexButton()->alpha(), c.alpha);
    EXPECT_FLOAT_EQ(title.moreButton()->alpha(), c.alpha);
    // Both buttons are tapped even when dimmed. Offline they must still swallow the touch, because
    // an unclaimed press would leave for the world selection, yet make no call.
    tap(120, 440);
    tap(195, 440);
    wait(300);
    EXPECT_EQ(app.scenes().currentSceneName(), MainScene::NAME);  // a button press never leaves
    const std::vector<std::string> expected =
        c.network ? std::vector<std::string>{"showLeaderboard:global", "showMoreInfo"} : std::vector<std::string>{};
    EXPECT_EQ(calls, expected);
    // The network flips while the title is shown, and the event alone must update the alpha: the
    // first case goes from 1 to 0.3, the second from 0.3 to 1.
    network = !c.network;
    app.runtime().dispatch(engine::Event("networkStateChanged").set("state", network));
    EXPECT_FLOAT_EQ(title.scoreflexButton()->alpha(), network ? 1 : 0.3f);
  }
}

TEST_F(mainScene, theMoreButtonShowsDimmedAndDoesNothingWithoutAPageToOpen) {
  context.gameConfiguration.enableScoreflex = true;
  moreInfo = false;
  auto& title = enter();
  calls.clear();
  wait(200);
  ASSERT_NE(title.moreButton(), nullptr);
  EXPECT_FLOAT_EQ(title.moreButton()->alpha(), MainScene::OFFLINE_ALPHA);
  EXPECT_FLOAT_EQ(title.scoreflexButton()->alpha(), 1);
  tap(195, 440);
  wait(300);
  EXPECT_TRUE(calls.empty());
  // The leaderboard button would light up on this event, but a missing page keeps the other one
  // dimmed whatever the network does.
  app.runtime().dispatch(engine::Event("networkStateChanged").set("state", true));
  EXPECT_FLOAT_EQ(title.moreButton()->alpha(), MainScene::OFFLINE_ALPHA) << "the network changes nothing";
}

TEST_F(mainScene, aPressOnTheEmptyScreenGoesToTheWorldSelectionAtOnce) {
  enter();
  press(160, 100);
  press(200, 100);  // a second finger in the same frame
  wait(200);
  EXPECT_EQ(app.scenes().currentSceneName(), game::WorldSelectionScene::NAME);
  // Checking the previous scene as well would reveal a second change of screen started from the
  // world selection.
  EXPECT_EQ(app.scenes().previousSceneName(), MainScene::NAME);
}

TEST_F(mainScene, pressesOnControlsStayOnTheTitleScreen) {
  auto& title = enter();
  wait(1500);  // the mascot has popped in
  for (engine::Point at : {engine::Point{45, 440}, engine::Point{270, 440}, engine::Point{262, 250}}) {
    press(at.x, at.y);
    release(at.x, at.y);
    wait(600);
    EXPECT_EQ(app.scenes().currentSceneName(), MainScene::NAME) << at.x << "," << at.y;
    // An open options dialog takes the touches meant for the next point, so it is closed before
    // the loop goes on.
    if (title.isOptionOpened()) {
      press(45, 440);
      release(45, 440);
      wait(800);
    }
  }
}

TEST_F(mainScene, theMascotPopsInOncePerBuildAndAShortTapStillBringsItBack) {
  auto& title = enter();
  EXPECT_FLOAT_EQ(title.bigPlumo()->x(), MainScene::MASCOT_HIDDEN.x);
  wait(1400);
  EXPECT_FLOAT_EQ(title.bigPlumo()->x(), MainScene::MASCOT_REST.x);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "quibBoo"), 1);
  press(262, 250);
  // Two frames are about 33 ms, so the release comes while the mascot has barely begun to react;
  // it must still end exactly at rest.
  app.advance(2);
  release(262, 250);
  wait(400);
  EXPECT_FLOAT_EQ(title.bigPlumo()->x(), MainScene::MASCOT_REST.x);
  EXPECT_FLOAT_EQ(title.bigPlumo()->y(), MainScene::MASCOT_REST.y);
}

TEST_F(mainScene, leavingDuringTheFirstSecondPreventsThePopIn) {
  auto& title = enter();
  wait(500);
  press(160, 100);
  wait(300);
  // Back after about 800 ms, the same scene object is shown again. The wait that follows is longer
  // than a normal pop-in needs, so a pop-in that was only delayed would be seen.
  go(MainScene::NAME);
  wait(1500);
  EXPECT_FLOAT_EQ(title.bigPlumo()->x(), MainScene::MASCOT_HIDDEN.x);
}

TEST_F(mainScene, theOptionsSwapTheMascotsInSequenceAndTheirDialogTakesTouches) {
  auto& title = enter();
  wait(1500);
  tap(45, 440);
  EXPECT_TRUE(title.isOptionOpened());
  EXPECT_TRUE(title.closeOptionButton()->isVisible());
  ASSERT_NE(title.dialog(), nullptr);
  EXPECT_FALSE(context.tools.isRuntimeTouchActive());
  app.advance(17);  // 283 ms: the mirrored mascot waits for the other to hide
  // Beyond its rest position but still moving out, so the mirrored one has not started.
  EXPECT_GT(title.bigPlumo()->x(), MainScene::MASCOT_REST.x);
  EXPECT_FLOAT_EQ(title.bigPlumoLeft()->x(), MainScene::MIRROR_HIDDEN.x);
  wait(340);
  EXPECT_FLOAT_EQ(title.bigPlumo()->x(), MainScene::MASCOT_HIDDEN.x);
  EXPECT_FLOAT_EQ(title.bigPlumoLeft()->x(), MainScene::MIRROR_REST.x);

  press(160, 100);  // the dimmed background
  release(160, 100);
  wait(200);
  EXPECT_EQ(app.scenes().currentSceneName(), MainScene::NAME);

  tap(45, 440);  // the close-options button
  EXPECT_FALSE(title.isOptionOpened());
  EXPECT_FALSE(title.closeOptionButton()->isVisible());
  EXPECT_TRUE(context.tools.isRuntimeTouchActive());
  wait(700);
  EXPECT_FLOAT_EQ(title.bigPlumoLeft()->x(), MainScene::MIRROR_HIDDEN.x);
  EXPECT_FLOAT_EQ(title.bigPlumo()->x(), MainScene::MASCOT_REST.x);
}

TEST_F(mainScene, aDialogLeftOpenIsClosedWithTheScreen) {
  auto& title = enter();
  tap(45, 440);
  ASSERT_TRUE(title.isOptionOpened());
  go(game::WorldSelectionScene::NAME);  // the options' introduction leaves this way
  wait(300);
  // Leaving the screen does not close the dialog, so the mirror stays off until the scene itself
  // is removed.
  EXPECT_FALSE(context.tools.isRuntimeTouchActive());
  app.scenes().removeScene(MainScene::NAME);
  EXPECT_TRUE(context.tools.isRuntimeTouchActive());
}

TEST_F(mainScene, thePromptBlinksAndOneShapeShowsAtATime) {
  auto& title = enter();
  wait(1000);
  EXPECT_FLOAT_EQ(title.touchScreen()->alpha(), 1);
  wait(600);
  EXPECT_FLOAT_EQ(title.touchScreen()->alpha(), 0);
  wait(730);
  EXPECT_FLOAT_EQ(title.touchScreen()->alpha(), 1);
  for (int step = 0; step < 40; ++step) {
    int visible = 0;
    // Counts the shapes with any alpha at all. None showing is allowed between two shapes; two at
    // once is not, even during a fade.
    for (int k = 0; k < 4; ++k) visible += title.shape(k)->alpha() > 0;
    EXPECT_LE(visible, 1);
    wait(200);
  }
  EXPECT_EQ(sounds.front(), "mainTheme");
}

}  // namespace
