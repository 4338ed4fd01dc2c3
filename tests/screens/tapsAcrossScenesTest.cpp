// Quick taps in a whole headless game land on the screen they were aimed at: a screen that is
// leaving or arriving takes none of them, and the next one takes a tap once the fingers rest.
#include "buildPaths.hpp"
#include "core/context.hpp"
#include "play/levelScene.hpp"
#include "play/playBindings.hpp"
#include "app/sceneCatalogue.hpp"
#include "screens/levelSelectionScene.hpp"
#include "screens/mainScene.hpp"
#include "screens/worldSelectionScene.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

class tapsAcrossScenes : public ::testing::Test {
 protected:
  tapsAcrossScenes() {
    EXPECT_TRUE(context.openStorage(save.path()));
    game::registerScenes(app.scenes(), context);
    for (int level = 1; level <= 25; ++level) context.databaseHelper.unlockLevel("1-" + std::to_string(level));
    context.gameConfiguration.runtimeConfiguration.selectedWorld = 1;
  }
  // Taps of 50 ms, ten a second, at one place.
  void quickTaps(int count, float x, float y) {
    for (int i = 0; i < count; ++i) {
      app.input().touch(0, engine::TouchPhase::BEGAN, x, y, app.now());
      app.advance(3);
      app.input().touch(0, engine::TouchPhase::ENDED, x, y, app.now());
      app.advance(3);
    }
  }
  const std::string& shown() { return app.scenes().currentSceneName(); }

  engine::App app{{.headless = true, .resourceFolder = QUORZEL_RESOURCE_DIR}};
  testing_support::TempFolder save;
  game::Context context{app};
};

// The middle of the screen is the world's page on the world selection and level 1-13 on its list.
TEST_F(tapsAcrossScenes, tenQuickTapsOnTheTitleStopAtTheWorldSelection) {
  app.scenes().gotoScene(game::MainScene::NAME);
  app.advance(60);
  quickTaps(10, 160, 230);
  app.advance(60);
  EXPECT_EQ(shown(), game::WorldSelectionScene::NAME);

  quickTaps(1, 160, 230);  // after a rest, a tap is the player's
  app.advance(60);
  EXPECT_EQ(shown(), game::LevelSelectionScene::NAME);
}

TEST_F(tapsAcrossScenes, tapsGoingOnIntoALevelDoNotPauseIt) {
  app.scenes().gotoScene(game::LevelSelectionScene::NAME);
  app.advance(60);
  quickTaps(1, game::LevelSelectionScene::FIRST_X, game::LevelSelectionScene::FIRST_Y);
  quickTaps(20, 40, 39);  // on the level's pause button
  app.advance(120);
  ASSERT_EQ(shown(), game::LevelScene::NAME);
  EXPECT_FALSE(context.play.gamecontroller.isPaused());
  EXPECT_EQ(context.play.gamecontroller.pauseDialog(), nullptr);

  app.advance(60);
  quickTaps(1, 40, 39);
  app.advance(30);
  EXPECT_TRUE(context.play.gamecontroller.isPaused()) << "a tap after a rest pauses";
}

}  // namespace
