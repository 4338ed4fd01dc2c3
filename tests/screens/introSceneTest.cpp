/*
 * Drives the introduction's slide show through a headless app and checks how it starts, runs and
 * ends. Each test enters the scene through the fixture, then steps frames or milliseconds and
 * reads the current scene, the viewer, the sounds heard and the stored "intro" flag. A null viewer
 * means that no show is running, either because it was never started or because it has been taken
 * down.
 */
#include "screens/introScene.hpp"

#include "screenFixture.hpp"

#include <algorithm>

namespace {

using game::IntroScene;
using game::MainScene;

class introScene : public testing_support::ScreenFixture {
 protected:
  introScene() {
    app.scenes().registerScene(IntroScene::NAME, [this] { return std::make_unique<IntroScene>(context); });
  }
  IntroScene& enter() {
    // Emptied before the scene starts, so heard() answers for this visit alone.
    sounds.clear();
    app.scenes().gotoScene(IntroScene::NAME);
    app.advance(1);
    return *scene<IntroScene>(IntroScene::NAME);
  }
  bool heard(const std::string& sound) const { return std::ranges::find(sounds, sound) != sounds.end(); }
  std::string current() { return app.scenes().currentSceneName(); }
  auto& runtime() { return context.gameConfiguration.runtimeConfiguration; }
};

TEST_F(introScene, playsItsSixSlidesInOrderThenCrossFadesToTheTitle) {
  IntroScene& intro = enter();
  ASSERT_NE(intro.viewer(), nullptr);
  EXPECT_TRUE(heard("intro"));
  EXPECT_EQ(intro.viewer()->slideCount(), 6);
  std::vector<std::string> shown;
  int frames = 0;
  // The frame limit ends the loop if the title never comes; six slides need at least 1800 frames.
  while (current() != MainScene::NAME && frames < 3000) {
    if (auto* viewer = intro.viewer(); viewer && viewer->shownSlide()) {
      const std::string& picture = viewer->shownSlide()->picture();
      // Comparing with the last entry alone folds the many frames of one slide into one, yet a
      // slide that came back later would be listed again and fail the comparison.
      if (shown.empty() || shown.back() != picture) shown.push_back(picture);
    }
    app.advance(1);
    ++frames;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"gfx/mainScreen/intro_00.jpg", "gfx/mainScreen/intro_01.jpg",
                                             "gfx/mainScreen/intro_02.jpg", "gfx/mainScreen/intro_03.jpg",
                                             "gfx/mainScreen/intro_04.jpg", "gfx/mainScreen/intro_05.jpg"}));
  EXPECT_GE(frames, 6 * 300) << "each slide lasts five seconds";
  EXPECT_EQ(current(), MainScene::NAME);
  EXPECT_EQ(intro.viewer(), nullptr);
  EXPECT_TRUE(context.databaseHelper.hasPlayedTutorial("intro"));
}

TEST_F(introScene, playsWhenNotYetSeenOrAskedForElseGoesStraightToTheTitle) {
  struct Case {
    bool seen;
    bool forceIntro;
    bool plays;
  };
  // The show plays when it is unseen or forced: only seen without forced, the last case, skips it.
  constexpr Case CASES[] = {{false, false, true}, {false, true, true}, {true, true, true}, {true, false, false}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(testing::Message() << "seen " << c.seen << " forced " << c.forceIntro);
    go(MainScene::NAME);
    if (c.seen) {
      context.databaseHelper.setTutorialPlayed("intro");
    } else {
      // A show that ran to its end stores the flag, so each case sets or resets it explicitly.
      context.databaseHelper.resetTutorialState("intro");
    }
    runtime().forceIntro = c.forceIntro;
    IntroScene& intro = enter();
    EXPECT_EQ(intro.viewer() != nullptr, c.plays);
    EXPECT_EQ(heard("intro"), c.plays);
    if (!c.plays) {
      wait(IntroScene::END_FADE_MS + 20);
      EXPECT_EQ(current(), MainScene::NAME);
      continue;
    }
    wait(2000);
    EXPECT_EQ(current(), IntroScene::NAME) << "the show is still on";
    intro.viewer()->exit();
    wait(IntroScene::END_FADE_MS + 20);
    EXPECT_EQ(current(), MainScene::NAME);
    EXPECT_FALSE(runtime().forceIntro) << "cleared when the introduction is left";
  }
}

TEST_F(introScene, theSkipButtonAndTheBackKeyEndItEarlyWithTheCrossFade) {
  for (const bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "skip button");
    go(MainScene::NAME);
    // Forcing makes both passes play, whatever the stored flag says.
    runtime().forceIntro = true;
    IntroScene& intro = enter();
    wait(1000);
    ASSERT_NE(intro.viewer(), nullptr);
    if (backKey) {
      EXPECT_TRUE(app.input().key("back", true));
      EXPECT_TRUE(app.input().key("back", false));
    } else {
      tap(275, 20);
    }
    app.advance(2);
    EXPECT_EQ(intro.viewer(), nullptr);
    EXPECT_TRUE(app.scenes().isChanging());
    // At 60 frames a second the six frames so far make 100 ms, short of the 120 ms fade; four more
    // bring it to about 167 ms.
    app.advance(4);
    EXPECT_EQ(current(), IntroScene::NAME) << "the cross-fade takes 120 ms";
    app.advance(4);
    EXPECT_EQ(current(), MainScene::NAME);
    EXPECT_FALSE(app.input().key("back", true)) << "the introduction no longer listens";
  }
}

TEST_F(introScene, leavingForAnotherScreenTakesTheShowDown) {
  IntroScene& intro = enter();
  wait(6000);
  ASSERT_NE(intro.viewer(), nullptr);
  app.scenes().gotoScene(game::WorldSelectionScene::NAME);
  app.advance(2);
  EXPECT_EQ(current(), game::WorldSelectionScene::NAME);
  EXPECT_EQ(intro.viewer(), nullptr);
  EXPECT_FALSE(runtime().forceIntro);
  // 50 seconds, longer than the whole show, so a step left pending would have fired by now.
  app.advance(3000);
  EXPECT_EQ(current(), game::WorldSelectionScene::NAME) << "no step of the show leads to the title";
  EXPECT_FALSE(context.postponnedEvent.isListening());
}

}  // namespace
