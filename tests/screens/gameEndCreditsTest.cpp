// The end of the game in a whole headless game: the final cage's "gameEnded" leads through the
// white fade and the end story to the credits of the end of the game, then the title screen.
#include "app/sceneCatalogue.hpp"
#include "buildPaths.hpp"
#include "core/context.hpp"
#include "play/levelScene.hpp"
#include "screens/endGameScene.hpp"
#include "screens/mainScene.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(gameEndCredits, theFinalCageLeadsToTheCreditsAndTheirPicture) {
  engine::App app{{.headless = true, .resourceFolder = QUORZEL_RESOURCE_DIR}};
  testing_support::TempFolder save;
  game::Context context{app};
  ASSERT_TRUE(context.openStorage(save.path()));
  game::registerScenes(app.scenes(), context);
  std::vector<std::string> music;
  app.runtime().addListener("playSound", {}, [&](const engine::Event& e) {
    if (e.getBool("isBackground")) music.push_back(e.getText("sound"));
    return false;
  });
  auto& runtime = context.gameConfiguration.runtimeConfiguration;
  runtime.selectedWorld = 1;
  runtime.currentLevel = "1-1";
  app.scenes().gotoScene(game::LevelScene::NAME);
  app.advance(60);

  app.runtime().dispatch(engine::Event("gameEnded"));
  int frames = 0;
  while (app.scenes().currentSceneName() != game::EndGameScene::NAME && frames < 4000) {
    app.advance(1);
    ++frames;
  }
  ASSERT_EQ(app.scenes().currentSceneName(), game::EndGameScene::NAME);
  // 2 s of white, six slides of 5.9 s, then 70 and 175 frames.
  EXPECT_GT(frames, 2200);
  auto* credits = dynamic_cast<game::EndGameScene*>(app.scenes().scene(game::EndGameScene::NAME));
  ASSERT_NE(credits, nullptr);
  EXPECT_FALSE(credits->isNoEnd());
  ASSERT_NE(credits->roll(), nullptr);
  EXPECT_TRUE(context.databaseHelper.hasEndedGame());
  EXPECT_TRUE(context.databaseHelper.hasPlayedTutorial("the_end"));
  const auto endGame = std::ranges::find(music, "endGame");
  ASSERT_NE(endGame, music.end());
  EXPECT_NE(std::find(endGame, music.end(), "credits"), music.end()) << "the credits' music follows the story's";

  bool pictureShown = false;
  for (frames = 0; app.scenes().currentSceneName() != game::MainScene::NAME && frames < 3000; ++frames) {
    app.advance(1);
    pictureShown = pictureShown || credits->congratulations() != nullptr;
  }
  EXPECT_TRUE(pictureShown) << "a player without every star sees the congratulations";
  EXPECT_EQ(app.scenes().currentSceneName(), game::MainScene::NAME);
}

}  // namespace
