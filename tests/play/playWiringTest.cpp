// The play of a real game context on the build's levels: the controller reaches the slide show
// and the kinds reach the controller.
#include "blocks/pickable.hpp"
#include "blocks/playPorts.hpp"
#include "blocks/playerController.hpp"
#include "buildPaths.hpp"
#include "core/context.hpp"
#include "play/levelLoader.hpp"
#include "play/levelScene.hpp"
#include "play/playBindings.hpp"
#include "play/scoreController.hpp"
#include "support/tempFolder.hpp"
#include "tutorials/tutorialHandler.hpp"

#include <gtest/gtest.h>

namespace {

const std::filesystem::path RES = QUORZEL_RESOURCE_DIR;

class playWiring : public ::testing::Test {
 protected:
  playWiring() {
    EXPECT_TRUE(context.openStorage(save.path()));
    // The factory captures the fixture and builds the scene from its context, so the context has
    // to exist whenever the scene is created.
    app.scenes().registerScene(game::LevelScene::NAME, [this] { return game::LevelScene::create(context); });
  }
  // The scene change carries no parameters. World and level must therefore be in the runtime
  // configuration before `gotoScene` is called.
  void openLevel(const std::string& levelId, int world = 1) {
    context.gameConfiguration.runtimeConfiguration.selectedWorld = world;
    context.gameConfiguration.runtimeConfiguration.currentLevel = levelId;
    app.scenes().gotoScene(game::LevelScene::NAME);
  }
  game::TutorialHandler* shownTutorial() { return find(app.stage()); }

  // Declaration order matters: the context is built from the app, so the app comes first.
  // Destruction runs in reverse, so the context goes before the save folder and the app it uses.
  engine::App app{{.headless = true, .resourceFolder = RES}};
  testing_support::TempFolder save;
  game::Context context{app};

 private:
  // Searches depth first and returns the first handler found, or null. The handler test comes
  // before the group test, so a match is returned without searching its children.
  static game::TutorialHandler* find(const engine::Group& group) {
    for (std::size_t i = 0; i < group.numChildren(); ++i) {
      auto& child = group.child(i);
      if (auto* tutorial = dynamic_cast<game::TutorialHandler*>(&child)) return tutorial;
      if (auto* inner = dynamic_cast<const engine::Group*>(&child)) {
        if (auto* found = find(*inner)) return found;
      }
    }
    return nullptr;
  }
};

// The slide shown in level 1-6 is stored under the key "1-3", so the key is not the id of the
// level that opens it.
TEST_F(playWiring, aLevelOpensItsTutorialAndStoresItAsSeen) {
  openLevel("1-6");
  app.advance(static_cast<int>(game::GameController::TUTORIAL_FRAMES) + 2);
  game::TutorialHandler* tutorial = shownTutorial();
  ASSERT_NE(tutorial, nullptr) << "level 1-6 shows the bumper slide the first time";
  tutorial->exit();
  // Leaving the slide is given some frames to finish before the stage is searched again.
  app.advance(30);
  EXPECT_EQ(shownTutorial(), nullptr);
  EXPECT_TRUE(context.databaseHelper.hasPlayedTutorial("1-3"));
}

TEST_F(playWiring, aSeenTutorialOpensNoMore) {
  context.databaseHelper.setTutorialPlayed("1-3");
  openLevel("1-6");
  app.advance(static_cast<int>(game::GameController::TUTORIAL_FRAMES) + 2);
  EXPECT_EQ(shownTutorial(), nullptr);
}

// No level is opened here, so the port must already be connected once the context is built.
TEST_F(playWiring, theKindsCountTheControllersPickedOrbs) {
  ASSERT_NE(context.playPorts.controller, nullptr);
  EXPECT_EQ(context.playPorts.controller->getNbPickedItem(), context.play.gamecontroller.getNbPickedItem());
}

TEST_F(playWiring, theSecondBallOfASplitJoinsTheTryToItsEnd) {
  openLevel("2-12", 2);
  // The blocks are placed only after the reveal frames have passed, and before the launch.
  app.advance(static_cast<int>(game::GameController::REVEAL_FRAMES) + 1);
  const auto solution = context.levelLoader.getCurrentLevelEditorSolution();
  ASSERT_TRUE(solution);
  context.levelLoader.setBlockPosition(game::unserializeSimpleTable(*solution));
  app.runtime().dispatch(engine::Event("launch"));
  // Keeps the highest number of balls seen in any frame, since a count taken at the end would miss
  // a ball that had already left play.
  std::size_t most = 0;
  auto& controller = context.play.gamecontroller;
  // The frame limit turns a try that never ends into a failed check instead of an endless loop.
  for (int frame = 0; frame < 900 && !controller.isDialogShown(); ++frame) {
    app.advance();
    most = std::max(most, controller.playersInPlay().size());
  }
  EXPECT_EQ(most, 2u);
  EXPECT_TRUE(controller.isDialogShown());
  EXPECT_GT(context.scoreController.getCoeficient(), 4) << "both balls' holes count";
}

TEST_F(playWiring, theLastOrbsBoltOpensTheBarrierAndARetryMakesTheOrbWhole) {
  openLevel("1-2");
  app.advance(static_cast<int>(game::GameController::REVEAL_FRAMES) + 1);
  const auto solution = context.levelLoader.getCurrentLevelEditorSolution();
  ASSERT_TRUE(solution);
  context.levelLoader.setBlockPosition(game::unserializeSimpleTable(*solution));
  // Keeps the picked orb beyond the event, so that the same object can be examined after the bolt
  // has landed and again after the retry.
  engine::Ref<engine::Owner> picked;
  int laserHits = 0;
  app.runtime().addListener("pickedItem", {}, [&picked](const engine::Event& e) {
    picked = engine::Ref<engine::Owner>(e.getObject("target"));
    return false;
  });
  app.runtime().addListener("laserHit", {}, [&laserHits](const engine::Event&) {
    ++laserHits;
    return false;
  });
  app.runtime().dispatch(engine::Event("launch"));
  // Stops at the first hit. The further 60 frames let the barrier finish opening before its beam
  // and emitters are checked.
  for (int frame = 0; frame < 900 && laserHits == 0; ++frame) app.advance();
  ASSERT_EQ(laserHits, 1) << "the orb's bolt reaches its emitter";
  app.advance(60);

  const auto* beam = context.levelLoader.getKillerLaserBeam();
  ASSERT_NE(beam, nullptr);
  // The beam object still exists when the barrier is open. It is faded to alpha 0, not removed, so
  // code that looks it up must not take its presence for a closed barrier.
  EXPECT_EQ(beam->alpha(), 0);
  for (const int side : {1, 2}) {
    const auto* emitter = context.levelLoader.getKillerLaserBlock(side);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->sequence(), "green") << "emitter " << side;
  }

  // The cast gives null both for an orb that has gone and for an object of another kind, so the
  // next check covers both.
  auto* orb = dynamic_cast<game::Pickable*>(picked.get());
  ASSERT_NE(orb, nullptr);
  EXPECT_TRUE(orb->isPicked());
  // The pointer taken before the retry is read again after it, so the retry has to reset this orb
  // in place and not build a new one.
  app.runtime().dispatch(engine::Event("onRetry"));
  app.advance();
  EXPECT_FALSE(orb->isPicked());
}

}  // namespace
