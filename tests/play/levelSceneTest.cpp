/*
 * Plays levels in a level scene and checks how it reacts to ball positions, keys and level
 * requests. A test opens a level, may launch the ball, then dispatches events or moves the ball
 * and steps frames with `app.advance`. Results are read from the fixture's record of heard events,
 * from the controller and from the scene itself. Calling `forget` just before the step under test
 * keeps earlier events from satisfying a later `heard`.
 */
#include "blocks/playerController.hpp"
#include "engine/physics/body.hpp"
#include "play/controllerFixture.hpp"
#include "support/logCapture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using testing_support::ControllerFixture;

class levelScene : public ControllerFixture, public ::testing::Test {};

// Both conditions fall due in one frame: the split is pending and y 530 is far enough down to end
// the level. The split has to be the first event heard, or the second ball would come after the
// end was already decided.
TEST_F(levelScene, aPendingMultiballIsSentBeforeTheEndIsTested) {
  openLevel("1-1");
  launchAndRelease();
  auto& runtime = context.gameConfiguration.runtimeConfiguration;
  runtime.startMultiball = true;
  runtime.multiballTarget = ball().view();
  // The listener copies the pointer during the dispatch, because the configuration's own target is
  // already cleared when the frame is over.
  engine::Owner* target = nullptr;
  app.runtime().addListener("startMultiball", {}, [&target](const engine::Event& e) {
    target = e.getObject("player");
    return false;
  });
  moveBall(160, 530);
  forget();
  app.advance();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.front().first, "startMultiball");
  EXPECT_TRUE(heard("levelEnded"));
  EXPECT_EQ(target, ball().view());
  EXPECT_FALSE(runtime.startMultiball);
  EXPECT_FALSE(runtime.multiballTarget);
}

TEST_F(levelScene, betweenTeleportsNoBallIsTestedButTheEndStillIs) {
  openLevel("1-1");
  launchAndRelease();
  app.runtime().dispatch(engine::Event("teleportEnter"));
  EXPECT_TRUE(scene().isTrackingPaused());
  // At y 420 the ball would be up for the death test, which the teleport pause holds back. Moving
  // on to y 530 shows that the end test still runs during the same pause.
  moveBall(160, 420);
  app.advance(2);
  EXPECT_FALSE(ball().isDying()) << "no death test while teleporting";
  moveBall(160, 530);
  app.advance();
  EXPECT_TRUE(heard("levelEnded"));
}

TEST_F(levelScene, theBackKeyPausesATryAndOnThePauseDialogResumesIt) {
  openLevel("1-1");
  launchAndRelease();
  const auto pressBack = [this] {
    app.input().key("back", true);
    app.input().key("back", false);
  };
  pressBack();
  ASSERT_TRUE(controller.isPaused());
  forget();
  pressBack();
  EXPECT_FALSE(controller.isPaused());
  EXPECT_TRUE(heard("onResume"));
  pressBack();
  EXPECT_TRUE(controller.isPaused()) << "and pauses again";
}

// No event for leaving the teleport is sent here, so the launch alone has to lift the pause.
// Otherwise a new try could start with tracking still off.
TEST_F(levelScene, aLaunchEndsTheTeleportPause) {
  openLevel("1-1");
  app.runtime().dispatch(engine::Event("teleportEnter"));
  launch();
  EXPECT_FALSE(scene().isTrackingPaused());
}

TEST_F(levelScene, aLevelChangeFromOutsideIsCheckedFirst) {
  // World 2 gets its furniture and a level file so that the last request can succeed. It also
  // means that 2-3 asked for with world 1 is refused for the mismatch, not for a missing file.
  std::filesystem::create_directories(resources.path() / "worlds" / "2");
  std::filesystem::copy(resources.path() / "worlds" / "1" / "furniture.json", resources.path() / "worlds" / "2");
  writeLevel(2, "2-3", readLevel("1-1"));
  openLevel("1-1");
  const engine::Event bad[] = {
      engine::Event("changingLevel").set("level", "1-26").set("world", 1),
      engine::Event("changingLevel").set("level", "../1-2").set("world", 1),
      engine::Event("changingLevel").set("level", "2-3").set("world", 1),
      engine::Event("changingLevel").set("level", "1-3").set("world", "x"),
  };
  // Each refusal must write one log line and leave level 1-1 current with no loading under way, so
  // a bad request can't lock the scene.
  for (const auto& event : bad) {
    testing_support::LogCapture log;
    app.runtime().dispatch(event);
    EXPECT_EQ(log.countContaining("levelScene"), 1u) << event.getText("level");
    EXPECT_EQ(controller.currentLevelId(), "1-1");
    EXPECT_FALSE(scene().isLoading());
  }
  app.runtime().dispatch(engine::Event("changingLevel").set("level", "2-3").set("world", "2"));
  EXPECT_EQ(controller.currentLevelId(), "2-3") << "world given as text, as deep links do";
}

// Level 1-9 is asked for in two ways, from a running level and as the first one opened. Both must
// end at the selection with the id logged once.
TEST_F(levelScene, aLevelWithoutAFileLeadsBackToTheLevelSelection) {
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
    EXPECT_EQ(log.countContaining("'1-9'"), 1u) << c.name;
    // Leaves the scene so that the second case doesn't start from the first one's state.
    leaveLevel();
  }
}

TEST_F(levelScene, aDamagedNextLevelLeavesTheCurrentOnePlayable) {
  // The file exists but its JSON breaks off after the first key. Unlike a missing file, this keeps
  // the player in level 1-1 instead of leading to the selection.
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
  // Entering again normally follows a level choice, so the flag has to stop a rebuild. Comparing
  // the pointers shows that the same group and ball are kept.
  scene().enterScene(engine::Event().set("fromShare", true));
  EXPECT_EQ(scene().playGroup(), group);
  EXPECT_EQ(scene().ball(), first);
}

TEST_F(levelScene, theMetaParameterRestoresTheBlocksOrNothing) {
  openLevel("1-1");
  // The untouched layout is read first and serves as the expected result for every case that must
  // not restore.
  const std::string asShipped = level.getSerializedBlockPosition();
  leaveLevel();
  struct Case {
    const char* meta;
    bool restored;
    std::size_t logLines;
  };
  // An empty text is no request, so it logs nothing. The entry followed by ",garbage" starts with
  // a valid block, yet nothing of it may be applied: one bad entry rejects the whole text.
  const Case cases[] = {
      {"id:1;x:200;y:216", true, 0},
      {"", false, 0},
      {"id:1;x:200", false, 1},
      {"id:1.5;x:200;y:216", false, 1},
      {"x:200;y:216", false, 1},
      {"id:1;x:200;y:216,garbage", false, 1},
      {"id:1;x:two;y:216", false, 1},
  };
  // `rfind(text, 0)` returns 0 only when the string starts with the text. If the shipped layout
  // already did, the restored case would pass without restoring anything.
  ASSERT_NE(asShipped.rfind(cases[0].meta, 0), 0u) << "the restored case must move a block";
  for (const auto& c : cases) {
    testing_support::LogCapture log;
    openLevel("1-1", engine::Event().set("meta", c.meta));
    const std::string now = level.getSerializedBlockPosition();
    if (c.restored) {
      EXPECT_EQ(now.rfind(c.meta, 0), 0u) << c.meta;
    } else {
      EXPECT_EQ(now, asShipped) << c.meta;
    }
    EXPECT_EQ(log.countContaining("levelScene"), c.logLines) << c.meta;
    leaveLevel();
  }
}

TEST_F(levelScene, leavingForTheLevelSelectionClearsThePlay) {
  app.scenes().registerScene("levelSelectionScene", [] { return std::make_unique<engine::Scene>(); });
  openLevel("1-1");
  // The ball is gone as soon as the dispatch returns, while the scene change itself is given ten
  // frames.
  app.runtime().dispatch(engine::Event("onSelectLevel"));
  EXPECT_EQ(scene().ball(), nullptr);
  EXPECT_FALSE(scene().isInPlay());
  app.advance(10);
  EXPECT_EQ(app.scenes().currentSceneName(), "levelSelectionScene");
  forget();
  app.scenes().purgeScene(game::LevelScene::NAME);
  EXPECT_TRUE(heard("playSound", "mainTheme")) << "the destroyed scene hands back to the main theme";
}

}  // namespace
