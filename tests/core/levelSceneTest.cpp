/*
 * Runs the level scene inside a test application: a test opens a level, moves the ball or
 * dispatches an event, advances the application and looks at the recorded events and the scene's
 * state. Level changes are covered with valid, refused, absent and damaged levels, and so is
 * leaving the scene. Several tests clear the recorded events first, so that what they hear comes
 * from the step under test.
 */
#include "core/controllerFixture.hpp"
#include "core/playerController.hpp"
#include "engine/physics/body.hpp"
#include "support/logCapture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using testing_support::ControllerFixture;

class levelScene : public ControllerFixture, public ::testing::Test {};

// The position y 530 ends the level in the same step in which the multiball is pending, so the
// order of the two events shows which is handled first.
TEST_F(levelScene, aPendingMultiballIsSentBeforeTheEndIsTested) {
  openLevel("1-1");
  launchAndRelease();
  auto& runtime = context.gameConfiguration.runtimeConfiguration;
  runtime.startMultiball = true;
  runtime.multiballTarget = ball().view();
  engine::Owner* target = nullptr;
  app.runtime().addListener("startMultiball", {}, [&target](const engine::Event& e) {
    target = e.getObject("player");
    return false;
  });
  moveBall(160, 530);
  // Drops the events of the launch, so that events.front() is the first one of the next step.
  forget();
  app.advance();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.front().first, "startMultiball");
  EXPECT_TRUE(heard("levelEnded"));
  EXPECT_EQ(target, ball().view());
  // Sending clears both the request and its target, so the next step does not send it again.
  EXPECT_FALSE(runtime.startMultiball);
  EXPECT_FALSE(runtime.multiballTarget);
}

// The pause holds back the death test at y 420 but not the end test at y 530, so a ball that
// leaves during a teleport still ends the level.
TEST_F(levelScene, betweenTeleportsNoBallIsTestedButTheEndStillIs) {
  openLevel("1-1");
  launchAndRelease();
  app.runtime().dispatch(engine::Event("teleportEnter"));
  EXPECT_TRUE(scene().isTrackingPaused());
  moveBall(160, 420);
  app.advance(2);
  EXPECT_FALSE(ball().isDying()) << "no death test while teleporting";
  moveBall(160, 530);
  app.advance();
  EXPECT_TRUE(heard("levelEnded"));
}

// No event closes the teleport here; the launch alone has to lift the pause.
TEST_F(levelScene, aLaunchEndsTheTeleportPause) {
  openLevel("1-1");
  app.runtime().dispatch(engine::Event("teleportEnter"));
  launch();
  EXPECT_FALSE(scene().isTrackingPaused());
}

TEST_F(levelScene, aLevelChangeFromOutsideIsCheckedFirst) {
  std::filesystem::create_directories(resources.path() / "worlds" / "2");
  std::filesystem::copy(resources.path() / "worlds" / "1" / "furniture.json", resources.path() / "worlds" / "2");
  // Level "2-3" really exists, so refusing it for world 1 below comes from the mismatch and not
  // from an absent file.
  writeLevel(2, "2-3", readLevel("1-1"));
  openLevel("1-1");
  // In turn: a level past the end of the world, an id with a path in it, a level of another world,
  // and a world that is not a number.
  const engine::Event bad[] = {
      engine::Event("changingLevel").set("level", "1-26").set("world", 1),
      engine::Event("changingLevel").set("level", "../1-2").set("world", 1),
      engine::Event("changingLevel").set("level", "2-3").set("world", 1),
      engine::Event("changingLevel").set("level", "1-3").set("world", "x"),
  };
  for (const auto& event : bad) {
    testing_support::LogCapture log;
    app.runtime().dispatch(event);
    // Each refusal logs one line and leaves the current level open, not stuck in loading.
    EXPECT_EQ(log.countContaining("levelScene"), 1u) << event.getText("level");
    EXPECT_EQ(controller.currentLevelId(), "1-1");
    EXPECT_FALSE(scene().isLoading());
  }
  app.runtime().dispatch(engine::Event("changingLevel").set("level", "2-3").set("world", "2"));
  EXPECT_EQ(controller.currentLevelId(), "2-3") << "world given as text, as deep links do";
}

TEST_F(levelScene, aLevelWithoutAFileLeadsBackToTheLevelSelection) {
  // An empty scene under this name gives the scene change a place to go.
  app.scenes().registerScene("levelSelectionScene", [] { return std::make_unique<engine::Scene>(); });
  struct Case {
    const char* name;
    std::function<void()> ask;
  };
  const Case cases[] = {
      {"the next level of the last one with a file",
       [this] {
         openLevel("1-1");
         app.runtime().dispatch(engine::Event("changingLevel").set("level", "1-9").set("world", 1));
       }},
      {"opened straight away", [this] { openLevel("1-9"); }},
  };
  for (const auto& c : cases) {
    testing_support::LogCapture log;
    c.ask();
    app.advance(10);
    EXPECT_EQ(app.scenes().currentSceneName(), "levelSelectionScene") << c.name;
    // The level is named once in the log, not again while the application goes on advancing.
    EXPECT_EQ(log.countContaining("'1-9'"), 1u) << c.name;
    // Clears the level so that the next case opens from a fresh start.
    leaveLevel();
  }
}

TEST_F(levelScene, aDamagedNextLevelLeavesTheCurrentOnePlayable) {
  // The JSON stops after its first key, so the file exists but cannot be parsed. Unlike an absent
  // file, that keeps the player in the current level.
  writeLevelText(1, "1-3", "{\"tileSize\": ");
  openLevel("1-1");
  app.runtime().dispatch(engine::Event("changingLevel").set("level", "1-3").set("world", 1));
  EXPECT_EQ(controller.currentLevelId(), "1-1");
  EXPECT_FALSE(scene().isLoading()) << "the back key and the launch work again";
  EXPECT_EQ(scene().levelTitle(), nullptr);
  EXPECT_EQ(app.scenes().currentSceneName(), game::LevelScene::NAME);
  launchAndRelease();
  EXPECT_TRUE(controller.isPlaying());
}

TEST_F(levelScene, returningFromTheShareScreenChangesNothing) {
  openLevel("1-1");
  engine::Group* group = scene().playGroup();
  game::Ball* first = scene().ball();
  scene().enterScene(engine::Event().set("fromShare", true));
  // The same pointers as before show that the scene did not rebuild its group or its ball.
  EXPECT_EQ(scene().playGroup(), group);
  EXPECT_EQ(scene().ball(), first);
}

TEST_F(levelScene, theMetaParameterRestoresTheBlocks) {
  openLevel("1-1", engine::Event().set("meta", "id:1;x:200;y:216"));
  // rfind with position 0 tests for a prefix: block 1 comes first at its given place, and other
  // blocks may follow.
  EXPECT_EQ(level.getSerializedBlockPosition().rfind("id:1;x:200;y:216", 0), 0u);
}

TEST_F(levelScene, leavingForTheLevelSelectionClearsThePlay) {
  app.scenes().registerScene("levelSelectionScene", [] { return std::make_unique<engine::Scene>(); });
  openLevel("1-1");
  app.runtime().dispatch(engine::Event("onSelectLevel"));
  // The ball is gone as soon as the event is handled, before the scene change has run.
  EXPECT_EQ(scene().ball(), nullptr);
  EXPECT_FALSE(scene().isInPlay());
  app.advance(10);
  EXPECT_EQ(app.scenes().currentSceneName(), "levelSelectionScene");
  // Forgetting the events first ties the main theme heard below to the destruction of the scene.
  forget();
  app.scenes().purgeScene(game::LevelScene::NAME);
  EXPECT_TRUE(heard("playSound", "mainTheme")) << "the destroyed scene hands back to the main theme";
}

}  // namespace
