/*
 * Puts coloured orbs in contact with a ball and checks the gravity, the ball's colour, the orb's
 * burst and its return on endPlay. The fixture starts from a vertical gravity of 40, and the tests
 * read it back after contacts made by hand with touch. Time moves only through app.advance, so a
 * test chooses the frame on which an orb bursts or a red lift ends.
 */
#include "blocks/coloredOrbs.hpp"
#include "blocks/playerController.hpp"

#include "kindFixture.hpp"

namespace {

using nlohmann::json;

json orb(const char* colour) {
  return {{"logicFile", "blocks.coloredOrbs"}, {"spriteSheetName", "sprites.item"}, {"idleAnimationName", "item"},
          {"colorName", colour}, {"innerRadius", 12}, {"bodyType", "kinematic"},
          {"physicsOptions", {{"radius", 20}, {"isSensor", true}}}};
}

class coloredOrbs : public kindTest::KindFixture {
 protected:
  coloredOrbs() {
    testing_support::writeSheet(resources, "sprites.ball", 100,
                                {{"idle", 1}, {"green", 1}, {"blue", 1}, {"red", 1}, {"explosed", 2}});
    context.physics.setGravity({0, 40});
  }
  // Ownership moves to objects, yet the returned reference stays valid, because moving a
  // unique_ptr does not move the ball it points to.
  game::Ball& realBall(float x, float y) {
    auto made = std::make_unique<game::Ball>(context, layer);
    made->view()->setPosition(x, y);
    game::Ball& ref = *made;
    objects.push_back(std::move(made));
    return ref;
  }
  float gravity() const { return context.physics.gravity().y; }
};

TEST_F(coloredOrbs, eachColourSetsItsGravityAndRecoloursTheBall) {
  struct Case {
    const char* colour;
    float gravity;
  };
  const Case cases[] = {{"green", 20}, {"blue", 70}, {"red", -32}};
  // pickedItem is heard too, so that the one-name list below proves it was not sent.
  listen({"colorChanged", "pickedItem"});
  for (const auto& c : cases) {
    heard.clear();
    auto& o = build<game::ColoredOrbs>(orb(c.colour));
    auto& b = realBall(0, 0);
    // The green case leaves gravity at 20, so the blue one needs this launch to start from 40
    // again.
    dispatch("onStart");
    EXPECT_FLOAT_EQ(gravity(), 40) << c.colour;
    touch(o, b, "began", 1);
    EXPECT_FLOAT_EQ(gravity(), c.gravity) << c.colour;
    ASSERT_EQ(heardNames(), std::vector<std::string>{"colorChanged"}) << c.colour << ": not collected";
    EXPECT_EQ(b.color, c.colour);
    app.advance();
    EXPECT_FALSE(o.view()->isVisible()) << c.colour << ": burst after 1 ms";
    o.destroy();
  }
}

TEST_F(coloredOrbs, burstsOncePerTryAndComesBackOnReset) {
  listen({"colorChanged"});
  auto& o = build<game::ColoredOrbs>(orb("green"));
  auto& b = ball(0, 0);
  touch(o, b, "began", 1);
  touch(o, b, "began", 1);  // before the 1 ms burst
  // Goes past the 1 ms burst, so the third touch meets an orb that has already burst and must not
  // count either.
  app.advance(3);
  touch(o, b, "began", 1);
  EXPECT_EQ(heard.size(), 1u);
  dispatch("endPlay");
  EXPECT_TRUE(o.view()->isVisible());
  EXPECT_FLOAT_EQ(gravity(), 20) << "the gravity stays until the next launch";
  touch(o, b, "began", 1);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(coloredOrbs, redLiftsForSixtyFramesThatACanonOrTeleportDoesNotCount) {
  struct Case {
    const char* enter;
    const char* exit;
  };
  const Case cases[] = {{nullptr, nullptr}, {"enterCanon", "exitCanon"}, {"teleportEnter", "teleportExit"}};
  for (const auto& c : cases) {
    auto& o = build<game::ColoredOrbs>(orb("red"));
    auto& b = realBall(0, 0);
    touch(o, b, "began", 1);
    int held = 0;
    if (c.enter) {
      app.advance(30);
      dispatch(c.enter);
      app.advance(20);
      dispatch(c.exit);
      // The 20 held frames are left out of the sixty: 30 + 29 = 59 counted frames, the same as the
      // plain case, so the lift is still on. The next two frames pass the limit.
      held = 20;
      app.advance(29);
    } else {
      app.advance(59);
    }
    EXPECT_FLOAT_EQ(gravity(), -32) << (c.enter ? c.enter : "plain") << " held " << held;
    app.advance(2);
    EXPECT_FLOAT_EQ(gravity(), 40) << (c.enter ? c.enter : "plain");
    EXPECT_EQ(b.color, "idle");
    o.destroy();
  }
}

TEST_F(coloredOrbs, aRedReturnLeavesABallThatAnotherOrbRecoloured) {
  auto& red = build<game::ColoredOrbs>(orb("red"));
  auto& green = build<game::ColoredOrbs>(orb("green"));
  auto& b = realBall(0, 0);
  touch(red, b, "began", 1);
  app.advance(10);
  touch(green, b, "began", 1);
  // Makes 70 frames since the red touch, so the red return is past due and would show as 40 and
  // "idle" if it ignored the green orb.
  app.advance(60);
  EXPECT_FLOAT_EQ(gravity(), 20);
  EXPECT_EQ(b.color, "green");
}

TEST_F(coloredOrbs, theNewGravityReachesABallAtRest) {
  auto& floor = app.stage().scenes().emplace<engine::Rect>(200.f, 20.f);
  floor.setPosition(100, 300);
  context.physics.addBody(floor, {.type = engine::BodyType::STATIC, .elements = {{}}, .name = "floor"});
  auto& b = ball(100, 270);
  app.advance(300);  // long enough for the ball to fall asleep on the floor
  const float restingY = b.view()->y();
  auto& o = build<game::ColoredOrbs>(orb("red"));
  touch(o, b, "began", 1);
  app.advance(20);
  // y grows downwards, so a lifted ball has a smaller y.
  EXPECT_LT(b.view()->y(), restingY - 10);
}

}  // namespace
