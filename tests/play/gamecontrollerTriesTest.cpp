/*
 * Drives tries through their states: launched, aborted, paused, cleared and finished. Player
 * actions and system events arrive as runtime events or keys, the controller answers by changing
 * the ball's body, the dialogs and the dragging, and frames are advanced for what takes time, such
 * as the launcher's release and the abort blink. What an event does depends on the state: a launch
 * during a try aborts it, a pause during a pause is ignored, and a finished try takes no launch.
 */
#include "blocks/playerController.hpp"
#include "engine/physics/body.hpp"
#include "play/controllerFixture.hpp"
#include "play/draggableHandler.hpp"
#include "play/launcherObject.hpp"
#include "play/levelLoader.hpp"
#include "play/pathWriter.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::ControllerFixture;

class gamecontrollerTries : public ControllerFixture, public ::testing::Test {};

TEST_F(gamecontrollerTries, launchStartsATryAndTheLauncherReleasesTheBall) {
  openLevel("1-1");
  launch();
  EXPECT_TRUE(controller.isPlaying());
  EXPECT_TRUE(heard("onStart"));
  EXPECT_FALSE(context.draggableHandler.isActivated());
  const float startY = ball().view()->y();
  EXPECT_FALSE(ball().body()->isActive()) << "held until the launcher's release frame";
  ASSERT_TRUE(advanceUntil([this] { return ball().body()->isActive(); }, 80));
  app.advance(30);
  EXPECT_GT(ball().view()->y(), startY) << "the released ball falls";
  EXPECT_FALSE(context.pathWriter.mainPath().empty());
}

TEST_F(gamecontrollerTries, aLaunchDuringATryBlinksThenResetsIt) {
  openLevel("1-1");
  launchAndRelease();
  app.advance(20);
  forget();
  launch();
  EXPECT_TRUE(heard("playSound", "blockDropped"));
  EXPECT_FALSE(ball().body()->isActive());
  EXPECT_FALSE(heard("endPlay"));
  // Rise and fall last 300 ms together. At 60 frames a second 17 frames are about 283 ms, just
  // short of that, and the 3 allowed below reach past the end.
  app.advance(17);  // the blink rises and falls in 150 ms each
  EXPECT_FALSE(heard("endPlay"));
  ASSERT_TRUE(advanceUntil([this] { return heard("endPlay"); }, 3));
  EXPECT_FALSE(controller.isPlaying());
  EXPECT_TRUE(context.draggableHandler.isActivated());
  const engine::Point start = level.getPlayerStartPosition();
  EXPECT_EQ(ball().view()->y(), start.y);
  EXPECT_FALSE(level.getLauncher()->isPlaying());
  EXPECT_EQ(controller.getNbPickedItem(), 0);
}

TEST_F(gamecontrollerTries, clearDuringTheAbortBlinkResetsNothing) {
  openLevel("1-1");
  launchAndRelease();
  launch();
  forget();
  app.runtime().dispatch(engine::Event("onMustClear"));
  // More than the blink takes: one that outlived the clear would have sent endPlay by now.
  app.advance(40);
  EXPECT_FALSE(heard("endPlay"));
}

TEST_F(gamecontrollerTries, launchIsIgnoredWhileAFinishedTryIsShown) {
  openLevel("1-1");
  launchAndRelease();
  testing_support::FakeOrb orb(100);
  pick(orb);
  moveBall(160, 530);
  app.advance();
  ASSERT_TRUE(controller.isDialogShown());
  forget();
  launch();
  EXPECT_FALSE(heard("playSound", "blockDropped"));
  EXPECT_FALSE(heard("onStart"));
}

TEST_F(gamecontrollerTries, pauseFreezesTheBallAndTheCloseFreesIt) {
  openLevel("1-1");
  launchAndRelease();
  app.runtime().dispatch(engine::Event("onPause"));
  ASSERT_NE(controller.pauseDialog(), nullptr);
  EXPECT_TRUE(controller.isPaused());
  EXPECT_FALSE(ball().body()->isActive());
  // No second dialog is stacked on the first, so the single close() below is enough to resume.
  app.runtime().dispatch(engine::Event("onPause"));  // ignored while paused
  controller.pauseDialog()->close();  // Continue
  EXPECT_FALSE(controller.isPaused());
  EXPECT_TRUE(ball().body()->isActive());
  EXPECT_TRUE(heard("onResume"));
  app.advance();
  EXPECT_EQ(controller.pauseDialog(), nullptr);
}

// True when `upper` is drawn after `lower`: compared under the first group holding both.
bool drawnAbove(const engine::DisplayObject& upper, const engine::DisplayObject& lower) {
  // The path from lower up to its root, lower included. The loop below climbs from upper until it
  // meets a group that holds a member of this path.
  std::vector<const engine::DisplayObject*> lowerChain;
  for (const engine::DisplayObject* at = &lower; at; at = at->parent()) lowerChain.push_back(at);
  const engine::DisplayObject* upperChild = &upper;
  // upperChild trails one step behind group, so it is the direct child of group through which
  // upper is reached. The order around the comma matters: upperChild takes the old group before
  // group moves up.
  for (const engine::Group* group = upper.parent(); group; upperChild = group, group = group->parent()) {
    for (const engine::DisplayObject* lowerChild : lowerChain) {
      // A higher index is drawn later. Both are children of group, so both indexes exist. If one
      // object contains the other, the two paths give the same child and the answer is false.
      if (lowerChild->parent() == group) return *group->indexOf(*upperChild) > *group->indexOf(*lowerChild);
    }
  }
  // No group holds both, so there is no order to compare.
  return false;
}

TEST_F(gamecontrollerTries, thePauseDialogDrawsAboveTheLevelsHints) {
  nlohmann::json withHint = readLevel("1-1");
  withHint["triggerables"] = nlohmann::json::array({{{"logicFile", "triggerables.tutorial3"}}});
  writeLevel(1, "1-3", withHint);
  openLevel("1-3");
  const auto& triggerables = context.levelLoader.getTriggerables();
  ASSERT_EQ(triggerables.size(), 1u);
  const engine::DisplayObject* hint = triggerables.front()->view();
  ASSERT_NE(hint, nullptr);
  launchAndRelease();
  app.runtime().dispatch(engine::Event("onPause"));
  ASSERT_NE(controller.pauseDialog(), nullptr);
  app.advance(5);
  EXPECT_TRUE(drawnAbove(*controller.pauseDialog(), *hint));
  EXPECT_FALSE(drawnAbove(*hint, *controller.pauseDialog()));
}

TEST_F(gamecontrollerTries, quittingThePlayUnderThePauseDialogTurnsTheTouchMirrorBackOn) {
  openLevel("1-1");
  app.runtime().dispatch(engine::Event("onPause"));
  ASSERT_FALSE(context.tools.isRuntimeTouchActive());
  app.runtime().dispatch(engine::Event("onMustClear"));
  // The clear does not resume the play, as the missing onResume shows, so it has to turn the
  // mirror back on by itself.
  EXPECT_TRUE(context.tools.isRuntimeTouchActive());
  EXPECT_FALSE(heard("onResume")) << "a cleared play does not resume";
}

TEST_F(gamecontrollerTries, aPauseWhileArrangingLeavesTheBodiesAlone) {
  openLevel("1-1");
  // This pause opens no dialog but counts as a pause: isPaused() is true and onPause is refused
  // until onPhysicsResume.
  app.runtime().dispatch(engine::Event("onPhysicsPause"));
  EXPECT_TRUE(controller.isPaused());
  app.runtime().dispatch(engine::Event("onPause"));
  EXPECT_EQ(controller.pauseDialog(), nullptr) << "a pause asked for while paused is ignored";
  app.runtime().dispatch(engine::Event("onPhysicsResume"));
  app.runtime().dispatch(engine::Event("onPause"));
  ASSERT_NE(controller.pauseDialog(), nullptr);
  controller.pauseDialog()->close();  // Continue
  EXPECT_FALSE(controller.isPaused());
  EXPECT_TRUE(heard("onResume"));
}

TEST_F(gamecontrollerTries, suspendPausesOnlyDuringATry) {
  openLevel("1-1");
  app.systemEvent("applicationSuspend");
  EXPECT_FALSE(heard("onPause"));
  app.systemEvent("applicationResume");
  launchAndRelease();
  app.systemEvent("applicationSuspend");
  EXPECT_TRUE(heard("onPause"));
  EXPECT_NE(controller.pauseDialog(), nullptr);
  EXPECT_FALSE(ball().body()->isActive());
}

struct KeyCase {
  const char* name;
  bool dialogShown;
  bool loading;
  // keys and handled run in parallel: handled[i] is the answer expected for the key event keys[i].
  std::vector<std::pair<const char*, const char*>> keys;  // key, phase
  std::vector<bool> handled;
  bool paused;
};

TEST_F(gamecontrollerTries, backKeyTable) {
  // Pausing takes the press and the release of back; a release alone is not even handled. While a
  // finished try shows or a level loads, keys are reported as handled but pause nothing.
  const std::vector<KeyCase> cases = {
      {"down then up pauses", false, false, {{"back", "down"}, {"back", "up"}}, {true, true}, true},
      {"a lone up is not handled", false, false, {{"back", "up"}}, {false}, false},
      {"other keys are not handled", false, false, {{"a", "down"}, {"a", "up"}}, {false, false}, false},
      {"while a finished try shows, every key is taken", true, false, {{"back", "down"}, {"a", "up"}}, {true, true}, false},
      {"while loading, every key is taken", false, true, {{"back", "down"}, {"back", "up"}}, {true, true}, false},
  };
  for (const auto& c : cases) {
    openLevel("1-1");
    if (c.dialogShown) {
      launchAndRelease();
      testing_support::FakeOrb orb(100);
      pick(orb);
      moveBall(160, 530);
      app.advance();
      ASSERT_TRUE(controller.isDialogShown()) << c.name;
    }
    if (c.loading) {
      // The second change waits for the first one's reveal; the scene is loading meanwhile.
      app.runtime().dispatch(engine::Event("changingLevel").set("level", "1-2").set("world", 1));
      app.runtime().dispatch(engine::Event("changingLevel").set("level", "1-1").set("world", 1));
      ASSERT_TRUE(scene().isLoading()) << c.name;
    }
    // The cases share one fixture, so without this the onPause of the first case would still be
    // heard in the later ones.
    forget();
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      // The phase is compared as a string_view, because == on two char pointers would compare
      // addresses.
      const bool handled = app.input().key(c.keys[i].first, std::string_view(c.keys[i].second) == "down");
      EXPECT_EQ(handled, c.handled[i]) << c.name << " key " << i;
    }
    EXPECT_EQ(heard("onPause"), c.paused) << c.name;
    leaveLevel();
  }
}

}  // namespace
