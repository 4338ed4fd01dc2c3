/*
 * Checks the launcher: go() runs its sheet, and at the release frame the ball's body is switched
 * on, once, and sent downwards. The tests watch that body, because it tells a held ball from a
 * released one. Pause and resume arrive as runtime events and act differently before and after the
 * release, and after cancel() only a new go() releases the ball.
 */
#include "play/launcherObject.hpp"

#include "blocks/playerController.hpp"
#include "engine/physics/body.hpp"
#include "support/playFixture.hpp"

#include <gtest/gtest.h>

namespace {

class launcherObject : public ::testing::Test, protected testing_support::PlayFixture {
 protected:
  void SetUp() override {
    ball.view()->setPosition(160, 70);
    ball.body()->setActive(false);
    launcher.setPlayer(ball);
    launcher.show();
  }
  // Ticks until the ball's body is on; the number of ticks, or -1.
  int ticksToRelease(int limit = 120) {
    // A body that is already on would count as a release at tick 1, so callers need it off
    // beforehand.
    for (int tick = 1; tick <= limit; ++tick) {
      app.advance();
      if (ball.body()->isActive()) return tick;
    }
    return -1;
  }
  void send(const char* name) { app.runtime().dispatch(engine::Event(name)); }

  // Declared before the launcher and so destroyed after it, because SetUp() hands this ball to the
  // launcher.
  game::Ball ball{context, levelGroup};
  game::LauncherObject launcher{context, 160, 56, &levelGroup};
};

TEST_F(launcherObject, releasesTheBallOnceAtFrame22) {
  EXPECT_FALSE(launcher.blast()->isVisible());
  launcher.go();
  EXPECT_TRUE(launcher.isPlaying());
  const int ticks = ticksToRelease();
  EXPECT_EQ(launcher.sprite()->currentFrame(), game::LauncherObject::RELEASE_FRAME);
  EXPECT_GT(ticks, 15);
  EXPECT_FALSE(launcher.isPlaying());
  EXPECT_GT(ball.body()->linearVelocity().y, 0);
  EXPECT_TRUE(launcher.blast()->isVisible());
  EXPECT_EQ(launcher.blast()->sequence(), "blast_x2");
  // A second release would switch the body on again.
  ball.body()->setActive(false);
  app.advance(60);
  EXPECT_FALSE(ball.body()->isActive());
  EXPECT_TRUE(launcher.blast()->isVisible());  // stays shown between launches
}

TEST_F(launcherObject, aPauseBeforeTheReleaseHoldsTheBall) {
  launcher.go();
  app.advance(10);
  send("onPause");
  const int frame = launcher.sprite()->currentFrame();
  app.advance(40);
  EXPECT_EQ(launcher.sprite()->currentFrame(), frame);
  EXPECT_TRUE(launcher.isPlaying());
  ball.body()->setActive(true);  // the game's own resume switches bodies on
  // The body has just been switched on from outside, but the launcher has not released the ball
  // yet, so its own resume must switch it off again.
  send("onResume");
  EXPECT_FALSE(ball.body()->isActive());
  EXPECT_GT(ticksToRelease(), 0);
  EXPECT_EQ(launcher.sprite()->currentFrame(), game::LauncherObject::RELEASE_FRAME);
}

TEST_F(launcherObject, aPauseAfterTheReleaseStaysFrozen) {
  launcher.go();
  ASSERT_GT(ticksToRelease(), 0);
  app.advance(5);
  send("onPause");
  const int frame = launcher.sprite()->currentFrame();
  send("onResume");
  app.advance(10);
  EXPECT_EQ(launcher.sprite()->currentFrame(), frame);
  EXPECT_TRUE(ball.body()->isActive());
}

TEST_F(launcherObject, aCancelledLaunchReleasesNothingUntilTheNextGo) {
  launcher.go();
  app.advance(10);
  launcher.cancel();
  EXPECT_FALSE(launcher.isPlaying());
  EXPECT_EQ(launcher.sprite()->currentFrame(), 1);
  // A resume must not revive a cancelled launch; the -1 below means no release within 60 frames.
  send("onPause");
  send("onResume");
  EXPECT_EQ(ticksToRelease(60), -1);
  launcher.go();
  EXPECT_GT(ticksToRelease(), 15);
}

TEST_F(launcherObject, destroyReleasesItsSheets) {
  launcher.destroy();
  launcher.destroy();
  EXPECT_EQ(launcher.sprite(), nullptr);
  EXPECT_FALSE(context.spriteLoader.isCached("sprites.launcher"));
  EXPECT_FALSE(context.spriteLoader.isCached("sprites.blast"));
  // Sent after destroy(), when there is no sprite left for a handler to act on.
  send("onResume");
}

}  // namespace
