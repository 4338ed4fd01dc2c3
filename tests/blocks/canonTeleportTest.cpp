/*
 * Checks the two kinds of block that take hold of the ball, the canon and the teleport, and how
 * they freeze and release the world. A "began" contact sent with touch() pauses physics, the
 * effect plays while app.advance() runs frames, and the exit event marks the moment the ball is
 * free again. Tests wait for those events with until(), which searches the shared heard list, so
 * the list must be cleared before the same event is awaited again. A reset or destroy() in the
 * middle of a passage must also leave physics running.
 */
#include "blocks/canonBlock.hpp"
#include "blocks/teleportBlock.hpp"

#include "kindFixture.hpp"

#include <cmath>

namespace {

using nlohmann::json;

json canon(double angle) {
  return {{"logicFile", "blocks.canonBlock"}, {"spriteSheetName", "sprites.canon"}, {"idleAnimationName", "idle"},
          {"rotatable", true}, {"angle", angle}, {"bodyType", "kinematic"}, {"physicsOptions", {{"radius", 30}}}};
}

// Teleports with the same id work as partners, so the default of 1 pairs those built without an
// id.
json teleport(float x, float y, int id = 1) {
  return {{"logicFile", "blocks.teleportBlock"}, {"spriteSheetName", "sprites.teleport"},
          {"idleAnimationName", "teleport"}, {"id", id}, {"x", x}, {"y", y}, {"bodyType", "kinematic"},
          {"physicsOptions", {{"radius", 20}}}};
}

class canonAndTeleport : public kindTest::KindFixture {
 protected:
  canonAndTeleport() {
    testing_support::writeSheet(resources, "sprites.canon", 500, {{"idle", 1}, {"fire", 30}, {"enter", 14}});
    testing_support::writeSheet(resources, "sprites.teleport", 500, {{"teleport", 45}});
    testing_support::writeSheet(resources, "sprites.FX_teleport", 533, {{"FX_teleport", 32}});
    listen({"enterCanon", "exitCanon", "teleportEnter", "teleportExit", "teleport", "teleported"});
  }
  // Advances until the event is heard; the frames it took, or -1.
  int until(const char* name, int most = 200) {
    // Advances before it looks, so at least one frame passes, and an event already in heard is
    // reported on frame 1.
    for (int frame = 1; frame <= most; ++frame) {
      app.advance();
      for (const auto& h : heard) {
        if (h.name == name) return frame;
      }
    }
    // Callers assert a result above zero, so a wait that runs out fails there.
    return -1;
  }
  bool paused() const { return context.physics.isPaused(); }
};

TEST_F(canonAndTeleport, theCanonHoldsTheBallThenFiresItAlongItsRotation) {
  struct Case {
    double rotation;
    float dx;
    float dy;
  };
  // Directions follow the screen, with y growing downwards: 90 fires to (0, 1). The large angle
  // checks whole turns: 228146 - 633 * 360 = 266 degrees.
  const Case cases[] = {{0, 1, 0}, {90, 0, 1}, {-90, 0, -1}, {228146, std::cos(266 * 3.14159265f / 180), std::sin(266 * 3.14159265f / 180)}};
  for (const auto& c : cases) {
    heard.clear();
    auto& gun = build<game::CanonBlock>(canon(-90));
    gun.view()->setPosition(160, 200);
    // Turned after building, so the shot must follow the current rotation and not the configured
    // -90.
    gun.view()->setRotation(static_cast<float>(c.rotation));
    auto& b = ball(150, 150);
    // The incoming speed must not leak into the shot: at rotation 0 the ball has to leave along
    // (1, 0) with nothing left of this downward motion.
    b.body().setLinearVelocity({0, 300});
    touch(gun, b, "began", 1);
    EXPECT_TRUE(paused()) << c.rotation;
    ASSERT_EQ(heardNames(), std::vector<std::string>{"enterCanon"});
    // The ball is moved onto the canon's centre on the frame after the contact, from 150, 150 to
    // 160, 200.
    app.advance();
    EXPECT_FLOAT_EQ(b.view()->x(), 160);
    EXPECT_FLOAT_EQ(b.view()->y(), 200);
    EXPECT_TRUE(paused());
    ASSERT_GT(until("exitCanon"), 0) << c.rotation;
    EXPECT_FALSE(paused());
    const auto v = b.body().linearVelocity();
    const float speed = std::hypot(v.x, v.y);
    // Guards the divisions below, which compare direction only and leave the strength of the shot
    // open.
    ASSERT_GT(speed, 0);
    EXPECT_NEAR(v.x / speed, c.dx, 1e-3) << c.rotation;
    EXPECT_NEAR(v.y / speed, c.dy, 1e-3) << c.rotation;
    gun.destroy();
  }
  EXPECT_NEAR(game::canonImpulse(0).x, 0.2f, 1e-6);
}

TEST_F(canonAndTeleport, aResetOrTheEndOfACanonHoldingTheBallLetsTheWorldRun) {
  for (const bool reset : {true, false}) {
    auto& gun = build<game::CanonBlock>(canon(-90));
    auto& b = ball(0, 0);
    touch(gun, b, "began", 1);
    ASSERT_TRUE(paused());
    if (reset) {
      dispatch("endPlay");
    } else {
      gun.destroy();
    }
    // If the pause outlived the canon that asked for it, physics would stay frozen for the next
    // try.
    EXPECT_FALSE(paused()) << (reset ? "reset" : "destroyed");
    EXPECT_FALSE(gun.isHolding());
    gun.destroy();
  }
}

TEST_F(canonAndTeleport, aPairTakesTheBallFromOneToTheOtherAndBack) {
  auto& a = build<game::TeleportBlock>(teleport(60, 100));
  auto& z = build<game::TeleportBlock>(teleport(250, 300));
  auto& b = ball(60, 100);
  b.body().setLinearVelocity({120, -60});
  touch(a, b, "began", 1);
  EXPECT_FALSE(b.view()->isVisible());
  EXPECT_TRUE(paused());
  ASSERT_GT(until("teleport"), 0);
  EXPECT_FLOAT_EQ(b.view()->x(), 250);
  EXPECT_FLOAT_EQ(b.view()->y(), 300);
  // The receiving teleport is marked as output so that the arriving ball does not set off a new
  // passage.
  EXPECT_TRUE(z.isOutput());
  EXPECT_TRUE(paused()) << "still frozen during the exit effect";
  ASSERT_GT(until("teleportExit"), 0);
  EXPECT_TRUE(b.view()->isVisible());
  EXPECT_FALSE(paused());
  EXPECT_FALSE(a.isInput());
  EXPECT_NEAR(b.body().linearVelocity().x, 120, 1e-3) << "the ball keeps its velocity";
  EXPECT_NEAR(b.body().linearVelocity().y, -60, 1e-3);

  // The mark is cleared when the ball leaves the teleport; after that a new contact makes it an
  // input.
  touch(z, b, "ended", 1);
  EXPECT_FALSE(z.isOutput());
  // Without this, until() would find the teleportExit of the first passage and return at once.
  heard.clear();
  touch(z, b, "began", 1);
  ASSERT_GT(until("teleportExit"), 0);
  EXPECT_FLOAT_EQ(b.view()->x(), 60) << "the other way round";
}

// The swirl stands over the level, where the pause dialog would be drawn under it.
TEST_F(canonAndTeleport, theSwirlHidesWhileTheGameIsPausedAndShowsAgainOnResumeWhileItPlays) {
  auto& a = build<game::TeleportBlock>(teleport(60, 100));
  auto& z = build<game::TeleportBlock>(teleport(250, 300));
  auto& b = ball(60, 100);
  touch(a, b, "began", 1);
  ASSERT_GT(until("teleportEnter"), 0);
  ASSERT_TRUE(a.effect()->isVisible());
  // The pause only hides the swirl; the passage itself runs on with the frames.
  dispatch("onPause");
  EXPECT_FALSE(a.effect()->isVisible());
  ASSERT_GT(until("teleport"), 0) << "the passage goes on unseen";
  EXPECT_TRUE(z.effect()->isPlaying());
  EXPECT_FALSE(z.effect()->isVisible()) << "an exit swirl started during the pause";
  // Only a swirl that is still playing comes back, so the exit one shows and the finished entry
  // one stays hidden.
  dispatch("onResume");
  EXPECT_TRUE(z.effect()->isVisible());
  EXPECT_FALSE(a.effect()->isVisible()) << "the entry swirl has ended";
  ASSERT_GT(until("teleportExit"), 0);
  EXPECT_FALSE(z.effect()->isVisible());
}

TEST_F(canonAndTeleport, withNoFreePartnerTheBallGoesOnFromTheInput) {
  struct Case {
    const char* what;
    int partnerId;  // 0: no partner at all
  };
  // A teleport with a different id counts as no partner, so both cases end with the ball released
  // where it went in, at x = 60.
  const Case cases[] = {{"alone", 0}, {"another id", 2}};
  for (const auto& c : cases) {
    heard.clear();
    auto& a = build<game::TeleportBlock>(teleport(60, 100));
    game::TeleportBlock* other = c.partnerId ? &build<game::TeleportBlock>(teleport(250, 300, c.partnerId)) : nullptr;
    auto& b = ball(60, 100);
    touch(a, b, "began", 1);
    ASSERT_GT(until("teleportExit"), 0) << c.what;
    EXPECT_TRUE(b.view()->isVisible()) << c.what;
    EXPECT_FALSE(paused()) << c.what;
    EXPECT_FLOAT_EQ(b.view()->x(), 60) << c.what;
    EXPECT_FALSE(a.isInput()) << c.what;
    // A teleport with id 1 left over from the first case would be a free partner in the second.
    a.destroy();
    if (other) other->destroy();
    b.destroy();
  }
}

TEST_F(canonAndTeleport, withThreeTheBallLeavesByTheLastAndNoneStaysHeld) {
  auto& a = build<game::TeleportBlock>(teleport(60, 100));
  auto& m = build<game::TeleportBlock>(teleport(160, 200));
  auto& z = build<game::TeleportBlock>(teleport(250, 300));
  auto& b = ball(60, 100);
  touch(a, b, "began", 1);
  ASSERT_GT(until("teleportExit"), 0);
  // Of the two free partners the one built last receives the ball, here at x = 250 rather than
  // 160.
  EXPECT_FLOAT_EQ(b.view()->x(), 250);
  EXPECT_TRUE(z.isOutput()) << "until the ball leaves it";
  EXPECT_FALSE(paused());
  // A teleport left marked as output would not answer the next contact as an input, which is tried
  // below.
  EXPECT_FALSE(m.isOutput()) << "the teleport the ball passed over is free again";
  EXPECT_FALSE(a.isInput());
  heard.clear();
  touch(m, b, "began", 1);
  ASSERT_GT(until("teleportExit"), 0);
  EXPECT_FLOAT_EQ(b.view()->x(), 250) << "the middle one answers as an input";
  EXPECT_FALSE(a.isOutput());
  EXPECT_FALSE(m.isInput());
}

TEST_F(canonAndTeleport, aTeleportEndedWhileItHoldsTheBallReleasesBallAndWorld) {
  for (const bool asOutput : {false, true}) {
    heard.clear();
    auto& a = build<game::TeleportBlock>(teleport(60, 100));
    auto& z = build<game::TeleportBlock>(teleport(250, 300));
    auto& b = ball(60, 100);
    touch(a, b, "began", 1);
    if (asOutput) {
      // Waiting for "teleport" passes the ball on to the second teleport, so destroying that one
      // tests the output side; otherwise the input is destroyed straight after the contact.
      ASSERT_GT(until("teleport"), 0);
    }
    (asOutput ? z : a).destroy();
    EXPECT_FALSE(paused()) << asOutput;
    EXPECT_TRUE(b.view()->isVisible()) << asOutput;
    // One of the two has already been destroyed above, so this also relies on a repeated destroy()
    // being harmless.
    a.destroy();
    z.destroy();
    b.destroy();
  }
}

}  // namespace
