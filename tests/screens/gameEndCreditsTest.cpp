// The end of the game in a whole headless game: the final cage's "gameEnded" leads through the
// white fade and the end story to the credits of the end of the game, then the title screen.
#include "app/sceneCatalogue.hpp"
#include "buildPaths.hpp"
#include "core/context.hpp"
#include "core/simpleTable.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "play/levelLoader.hpp"
#include "play/levelScene.hpp"
#include "play/playBindings.hpp"
#include "play/scoreController.hpp"
#include "screens/endGameScene.hpp"
#include "screens/mainScene.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

namespace {

// Runs the game with its real resources and all registered scenes, but no window. Tests start a
// level with play() and then watch the current scene's name to follow the ending.
class gameEndCredits : public ::testing::Test {
 protected:
  gameEndCredits() {
    // Constructors cannot use fatal assertions, hence EXPECT.
    EXPECT_TRUE(context.openStorage(save.path()));
    game::registerScenes(app.scenes(), context);
    app.runtime().addListener("playSound", {}, [this](const engine::Event& e) {
      if (e.getBool("isBackground")) music.push_back(e.getText("sound"));
      return false;
    });
  }
  void play(int world, const char* levelId) {
    auto& runtime = context.gameConfiguration.runtimeConfiguration;
    // World and level are set before the scene change, so that the level scene finds them when it
    // opens; the 60 ticks let the transition finish.
    runtime.selectedWorld = world;
    runtime.currentLevel = levelId;
    app.scenes().gotoScene(game::LevelScene::NAME);
    app.advance(60);
  }

  std::vector<std::string> music;  // outlives the game, whose end still asks for music
  engine::App app{{.headless = true, .resourceFolder = QUORZEL_RESOURCE_DIR}};
  testing_support::TempFolder save;
  game::Context context{app};
};

TEST_F(gameEndCredits, theFinalCageLeadsToTheCreditsAndTheirPicture) {
  play(1, "1-1");
  // The event is sent by hand, so the ending can be tested from the first level without opening
  // the real cage.
  app.runtime().dispatch(engine::Event("gameEnded"));
  int frames = 0;
  // Counts frames as well as waiting. At 60 frames a second, 2 s and six times 5.9 s make 2244
  // frames, and 70 and 175 more give 2489, well above the 2200 required below.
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
  // The search starts at "endGame", so credits music played earlier would not satisfy it.
  EXPECT_NE(std::find(endGame, music.end(), "credits"), music.end()) << "the credits' music follows the story's";

  bool pictureShown = false;
  for (frames = 0; app.scenes().currentSceneName() != game::MainScene::NAME && frames < 3000; ++frames) {
    app.advance(1);
    // Remembered across frames, because the picture need not still exist when the title screen is
    // reached.
    pictureShown = pictureShown || credits->congratulations() != nullptr;
  }
  EXPECT_TRUE(pictureShown) << "a player without every star sees the congratulations";
  EXPECT_EQ(app.scenes().currentSceneName(), game::MainScene::NAME);
}

// What a player sees in the middle of the screen: the topmost picture there.
std::string pictureOnTop(engine::App& app) {
  // Takes the first picture or rectangle in the list. Rectangles count so that a full-screen fade
  // over a slide is reported as such, and not as the slide hidden beneath it.
  for (engine::DisplayObject* object : app.input().objectsAt({engine::CONTENT_WIDTH / 2, engine::CONTENT_HEIGHT / 2})) {
    if (auto* image = dynamic_cast<engine::Image*>(object)) return image->picture();
    if (dynamic_cast<engine::Rect*>(object)) return "a rectangle";
  }
  return "";
}

TEST_F(gameEndCredits, eachPictureOfTheStoryIsSeen) {
  play(1, "1-1");
  app.runtime().dispatch(engine::Event("gameEnded"));
  std::set<std::string> seen;
  for (int frames = 0; app.scenes().currentSceneName() != game::EndGameScene::NAME && frames < 4000; ++frames) {
    app.advance(1);
    // Samples only while the story's view exists. The set drops repeats, so a picture needs just
    // one frame on top to count.
    if (context.play.gamecontroller.tutorialView()) seen.insert(pictureOnTop(app));
  }
  for (int slide = 1; slide <= 8; ++slide) {
    const std::string picture = "worlds/4/tutorial/end_0" + std::to_string(slide) + ".jpg";
    EXPECT_TRUE(seen.contains(picture)) << picture << " never on top";
  }
}

// The last level has no end-of-level dialog: its run is kept when the cage opens, before the story.
TEST_F(gameEndCredits, theLastLevelKeepsItsBestRunWhenTheCageOpens) {
  play(4, "4-24");
  const auto solution = context.levelLoader.getCurrentLevelEditorSolution();
  ASSERT_TRUE(solution);
  // Puts the blocks where the level's own solution has them, so the launch below really reaches
  // the cage.
  context.levelLoader.setBlockPosition(game::unserializeSimpleTable(*solution));
  app.advance(180);  // the hanging cage comes to rest
  // Taken after the cage has settled and before the launch, as this is the layout the stored
  // solution must equal.
  const std::string positions = context.levelLoader.getSerializedBlockPosition();
  double tryScore = 0;
  std::optional<std::string> kept, stars, keptSolution;
  // The listener writes to locals by reference, so it is registered under an owner that is itself
  // local to this test.
  const engine::Owner listening;
  app.runtime().addListener("gameEnded", listening.ownerId(), [&](const engine::Event&) {
    // Everything is read while "gameEnded" is being delivered, which proves the run was already
    // stored at that moment and not during the story.
    tryScore = context.scoreController.getScore();
    kept = context.databaseHelper.getHighScore("4-24");
    stars = context.databaseHelper.getNbStars("4-24");
    keptSolution = context.databaseHelper.getLevelSolution("4-24");
    return false;
  });
  app.runtime().dispatch(engine::Event("launch"));
  // Stops as soon as a kept score has been read. If the cage stays shut or nothing was stored, the
  // frame limit ends the wait and the assertion fails.
  for (int frames = 0; !kept && frames < 3600; ++frames) app.advance();
  ASSERT_TRUE(kept) << "the cage opened and its run was kept";
  EXPECT_EQ(std::stod(*kept), tryScore);
  ASSERT_TRUE(stars);
  EXPECT_EQ(std::stoi(*stars), context.levelLoader.getNbStars(tryScore));
  EXPECT_GT(std::stoi(*stars), 0);
  EXPECT_EQ(keptSolution, positions);
}

}  // namespace
