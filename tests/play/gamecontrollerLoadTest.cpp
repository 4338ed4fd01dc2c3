/*
 * Follows a level from the request to load it until it is shown, or until the load is refused or
 * cleared. The level is built hidden and revealed 40 frames later; the appear sound and the music
 * come with the reveal, or after a pending tutorial, which opens ten frames later and has to be
 * finished first. A load asked for during a reveal waits for its end.
 */
#include "blocks/playerController.hpp"
#include "play/controllerFixture.hpp"
#include "play/draggableHandler.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using testing_support::ControllerFixture;

class gamecontrollerLoad : public ControllerFixture, public ::testing::Test {};

TEST_F(gamecontrollerLoad, revealsTheLevelFortyFramesAfterTheLoad) {
  auto& runtime = context.gameConfiguration.runtimeConfiguration;
  runtime.selectedWorld = 1;
  runtime.currentLevel = "1-1";
  // Goes to the scene directly, because after openLevel() the reveal is already over and the
  // hidden frames could not be watched.
  app.scenes().gotoScene(game::LevelScene::NAME);
  ASSERT_NE(scene().playGroup(), nullptr);
  EXPECT_FALSE(scene().isLoading()) << "the loader's showBlock ends the scene's loading at once";
  EXPECT_TRUE(controller.isLoading());
  // Frames 1 to 39 stay hidden; the advance() after the loop is the 40th and shows the level.
  for (int frame = 1; frame < 40; ++frame) {
    app.advance();
    EXPECT_FALSE(scene().playGroup()->isVisible()) << frame;
  }
  EXPECT_FALSE(heard("playSound", "appear"));
  app.advance();
  EXPECT_TRUE(scene().playGroup()->isVisible());
  EXPECT_FALSE(controller.isLoading());
  EXPECT_TRUE(heard("playSound", "appear"));
  EXPECT_TRUE(heard("playSound", "ambientLevel1"));
  EXPECT_EQ(controller.levelInt(), 1);
  EXPECT_EQ(runtime.levelInt, 1);
  EXPECT_TRUE(context.draggableHandler.isActivated());
  const engine::Point start = level.getPlayerStartPosition();
  EXPECT_EQ(ball().view()->x(), start.x);
  EXPECT_EQ(ball().view()->y(), start.y);
}

TEST_F(gamecontrollerLoad, aLoadAskedDuringTheRevealIsDoneWhenTheRevealEnds) {
  auto& runtime = context.gameConfiguration.runtimeConfiguration;
  runtime.selectedWorld = 1;
  runtime.currentLevel = "1-1";
  app.scenes().gotoScene(game::LevelScene::NAME);
  app.advance(10);
  controller.loadLevel(1, "1-2");
  EXPECT_EQ(controller.currentLevelId(), "1-1") << "nothing of the second load is applied yet";
  // 10 + 30 = 40 frames end the first reveal, and the waiting load of 1-2 starts there with 40
  // frames of its own.
  app.advance(30);
  EXPECT_EQ(controller.currentLevelId(), "1-2");
  EXPECT_TRUE(controller.isLoading()) << "the second load has its own reveal";
  EXPECT_FALSE(scene().playGroup()->isVisible());
  app.advance(40);
  EXPECT_FALSE(controller.isLoading());
  EXPECT_TRUE(scene().playGroup()->isVisible());
  EXPECT_EQ(controller.levelInt(), 2);
}

TEST_F(gamecontrollerLoad, anUnplayedTutorialOpensTenFramesAfterTheSilentReveal) {
  nlohmann::json level1 = readLevel("1-1");
  level1["tutorial"] = {{"id", "t-1"}, {"isTutorial", true}, {"slides", nlohmann::json::array()}};
  writeLevel(1, "1-1", level1);
  openLevel("1-1");
  EXPECT_TRUE(scene().playGroup()->isVisible());
  EXPECT_FALSE(heard("playSound", "appear")) << "the reveal is silent while a tutorial is pending";
  // 8 frames are too few and 8 + 2 = 10 are enough. The sounds held back by the silent reveal
  // follow only when the tutorial is finished.
  app.advance(8);
  EXPECT_TRUE(tutorials.opened.empty());
  app.advance(2);
  EXPECT_EQ(tutorials.opened, std::vector<std::string>{"t-1"});
  EXPECT_TRUE(heard("playSound", "tutorial"));
  tutorials.finish();
  EXPECT_EQ(controller.tutorialHandler(), nullptr);
  EXPECT_TRUE(heard("playSound", "appear"));
  EXPECT_TRUE(heard("playSound", "ambientLevel1"));
}

TEST_F(gamecontrollerLoad, aPlayedTutorialIsNotShownAgain) {
  nlohmann::json level1 = readLevel("1-1");
  level1["tutorial"] = {{"id", "t-1"}, {"isTutorial", false}, {"slides", nlohmann::json::array()}};
  writeLevel(1, "1-1", level1);
  // Marked before the level opens, since a pending tutorial has to be known by the reveal; with
  // none pending, the reveal is no longer silent.
  context.databaseHelper.setTutorialPlayed("t-1");
  openLevel("1-1");
  app.advance(20);
  EXPECT_TRUE(tutorials.opened.empty());
  EXPECT_TRUE(heard("playSound", "appear"));
}

TEST_F(gamecontrollerLoad, aLevelThatCannotBeLoadedLeavesTheCurrentOnePlayable) {
  openLevel("1-1");
  // The text fails to parse, so the load stops before it touches 1-1: its id, its visibility and
  // the launch stay as they were.
  writeLevelText(1, "1-3", "{ not json");
  controller.loadLevel(1, "1-3");
  EXPECT_EQ(controller.currentLevelId(), "1-1");
  EXPECT_FALSE(controller.isLoading());
  EXPECT_TRUE(scene().playGroup()->isVisible());
  launchAndRelease();
  EXPECT_TRUE(controller.isPlaying());
}

TEST_F(gamecontrollerLoad, clearCancelsTheRevealAndTheTutorial) {
  nlohmann::json level1 = readLevel("1-1");
  level1["tutorial"] = {{"id", "t-1"}, {"slides", nlohmann::json::array()}};
  writeLevel(1, "1-1", level1);
  auto& runtime = context.gameConfiguration.runtimeConfiguration;
  runtime.selectedWorld = 1;
  runtime.currentLevel = "1-1";
  app.scenes().gotoScene(game::LevelScene::NAME);
  app.advance(5);
  app.runtime().dispatch(engine::Event("onMustClear"));
  // The clear came at frame 5; 60 more would have covered the 40 of the reveal and the 10 before
  // the tutorial, had either survived it.
  app.advance(60);
  EXPECT_FALSE(heard("playSound", "appear"));
  EXPECT_TRUE(tutorials.opened.empty());
  EXPECT_FALSE(controller.isLoading());
  EXPECT_FALSE(context.draggableHandler.isActivated());
  EXPECT_EQ(scene().ball(), nullptr);
}

TEST_F(gamecontrollerLoad, eachEventIsHandledOnceAfterAClearAndARebuild) {
  openLevel("1-1");
  leaveLevel();
  openLevel("1-1");
  forget();
  app.runtime().dispatch(engine::Event("changingLevel").set("level", "1-2").set("world", 1));
  app.advance(41);
  EXPECT_EQ(controller.currentLevelId(), "1-2");
  // A listener left over from the first play would handle the event a second time and add sounds
  // to these two.
  EXPECT_EQ(heardNamed("playSound").size(), 2u) << "one appear and one music";
}

}  // namespace
