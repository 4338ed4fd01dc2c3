/*
 * Checks the pull of a magnet and the splitting of a ball, first as plain functions with known
 * numbers and then through built blocks. A split goes through the shared runtime configuration: a
 * touch sets startMultiball and its target, and nextFrame clears that request and sends it out as
 * an event. The new balls are handed to the players port, where the fixture's Players records
 * them.
 */
#include "blocks/magnetBlock.hpp"
#include "blocks/multiball.hpp"
#include "blocks/playerController.hpp"

#include "blocks/playPorts.hpp"
#include "kindFixture.hpp"

#include <cmath>

namespace {

using nlohmann::json;

const json MAGNET = {{"logicFile", "blocks.magnetBlock"}, {"spriteSheetName", "sprites.magnet"},
                     {"idleAnimationName", "idle"}, {"isFixed", true}, {"angle", 0}, {"radius", 70}, {"force", 3}};

json multiball(float x, float y) {
  return {{"logicFile", "blocks.multiball"}, {"spriteSheetName", "sprites.multiball"}, {"idleAnimationName", "idle"},
          {"x", x}, {"y", y}, {"bodyType", "kinematic"}, {"physicsOptions", {{"radius", 18}, {"isSensor", true}}}};
}

// Keeps bare pointers and owns no ball, so an entry is good only while the ball lives.
class Players : public game::PlayerAdder {
 public:
  std::vector<game::Ball*> added;
  void addPlayer(game::Ball& ball) override { added.push_back(&ball); }
};

class magnetAndMultiball : public kindTest::KindFixture {
 protected:
  magnetAndMultiball() {
    testing_support::writeSheet(resources, "sprites.magnet", 100, {{"idle", 4}});
    testing_support::writeSheet(resources, "sprites.multiball", 100, {{"blowup", 16}, {"idle", 60}});
    testing_support::writeSheet(resources, "sprites.ball", 100, {{"idle", 1}, {"explosed", 2}});
    context.playPorts.players = &players;
  }
  // The members of this class are destroyed before the base that holds context, so the port is
  // cleared while players still exists.
  ~magnetAndMultiball() override { context.playPorts.players = nullptr; }
  // What the level scene does on the frame after a burst.
  void nextFrame() {
    auto& runtime = context.gameConfiguration.runtimeConfiguration;
    // A failed ASSERT returns from nextFrame only; the calling test goes on.
    ASSERT_TRUE(runtime.startMultiball);
    engine::Event split("startMultiball");
    split.set("player", engine::EventValue(engine::Ref<engine::Owner>(runtime.multiballTarget.get())));
    // The target is already copied into the event. Clearing the request before the dispatch means
    // a new one made by a listener would not be wiped.
    runtime.startMultiball = false;
    runtime.multiballTarget.reset();
    app.runtime().dispatch(split);
  }
  Players players;
};

TEST_F(magnetAndMultiball, thePullIsOneOverTheDistanceTowardsTheCentre) {
  struct Case {
    engine::Point ball;
    float length;
  };
  // With a last argument of 3 the length is one over the distance. The ball at 130, 140 is 30 and
  // 40 away, so the distance is 50 and the pull 0.02. At the centre there is no direction, and the
  // pull is 0 instead of a division by zero.
  const Case cases[] = {{{110, 100}, 0.1f}, {{100, 150}, 0.02f}, {{130, 140}, 0.02f}, {{100, 100}, 0}};
  for (const auto& c : cases) {
    const engine::Point pull = game::magnetImpulse({100, 100}, c.ball, 3);
    EXPECT_NEAR(std::hypot(pull.x, pull.y), c.length, 1e-6);
    // This is the dot product of the pull and the line from magnet to ball. It is negative when
    // the pull points back at the magnet, and 0 at the centre.
    EXPECT_LE(pull.x * (c.ball.x - 100) + pull.y * (c.ball.y - 100), 0) << "towards the magnet";
  }
}

TEST_F(magnetAndMultiball, theFieldPullsWhileTheBallIsInItAndNotWhileATeleportHoldsIt) {
  auto& magnet = build<game::MagnetBlock>(MAGNET);
  magnet.view()->setPosition(100, 100);
  auto& b = ball(250, 100);  // outside: the contacts below are made by hand
  touch(magnet, b, "began", 2);
  app.advance();
  EXPECT_FALSE(magnet.isPulling()) << "the block part only bounces";
  // The last argument picks the part of the body that was touched: 1 is the field and 2 the solid
  // block.
  touch(magnet, b, "began", 1);
  app.advance();
  EXPECT_LT(b.body().linearVelocity().x, 0);
  dispatch("teleportEnter");
  // Stops the ball after the hold begins, so any pull in the next three frames would show in x.
  b.body().setLinearVelocity({0, 0});
  app.advance(3);
  EXPECT_FLOAT_EQ(b.body().linearVelocity().x, 0);
  // No new contact is made, so the magnet must have remembered through the hold that the ball is
  // in its field.
  dispatch("teleportExit");
  app.advance();
  EXPECT_LT(b.body().linearVelocity().x, 0);
  touch(magnet, b, "ended", 1);
  EXPECT_FALSE(magnet.isPulling());
}

TEST_F(magnetAndMultiball, theSplitPlacesTheBallsTwentySixPointsApart) {
  struct Case {
    float ballX;
    float leftX;
    float rightX;
    bool touchingGoesLeft;
  };
  // With a radius of 12 the places are 2 * 12 + 2 = 26 apart, and the right one is where the ball
  // already is. A ball at 90 moves to 64 and leaves 90 to the new one; a ball at 110 stays and the
  // new one goes to 84. A ball exactly at the centre, 100, counts as left.
  const Case cases[] = {{90, 64, 90, true}, {100, 74, 100, true}, {110, 84, 110, false}};
  for (const auto& c : cases) {
    const auto places = game::splitPlaces(c.ballX, 100, 12);
    EXPECT_FLOAT_EQ(places.leftX, c.leftX);
    EXPECT_FLOAT_EQ(places.rightX, c.rightX);
    EXPECT_EQ(places.touchingGoesLeft, c.touchingGoesLeft);
  }
}

TEST_F(magnetAndMultiball, onlyTheTouchedBlockSplitsItsBallOncePerTry) {
  auto& hit = build<game::Multiball>(multiball(100, 200));
  auto& other = build<game::Multiball>(multiball(250, 200));
  auto& b = ball(110, 200);
  b.body().setLinearVelocity({0, 300});
  touch(hit, b, "began", 1);
  touch(hit, b, "began", 1);
  // The event goes out to both blocks, so the empty list of the other one proves that a block
  // answers only for its own touch.
  nextFrame();
  ASSERT_EQ(hit.madeBalls().size(), 1u);
  EXPECT_TRUE(other.madeBalls().empty());
  ASSERT_EQ(players.added.size(), 1u);
  game::Ball& made = *players.added[0];
  EXPECT_FLOAT_EQ(b.view()->x(), 110) << "right of the block's centre: it stays";
  EXPECT_FLOAT_EQ(made.view()->x(), 84);
  EXPECT_FALSE(context.physics.isPaused());
  EXPECT_LT(made.body()->linearVelocity().x, 0);
  EXPECT_GT(b.body().linearVelocity().x, 0);
  EXPECT_NEAR(made.body()->linearVelocity().y, b.body().linearVelocity().y, 1e-3) << "with the touching ball's velocity";
  // Equal speeds alone would also hold if both balls had stopped; this shows that the 300 was
  // really carried over.
  EXPECT_GT(made.body()->linearVelocity().y, 100);
  EXPECT_FALSE(context.gameConfiguration.runtimeConfiguration.startMultiball);

  dispatch("endPlay");
  // The block has let go of its balls here, so made is not read after this point.
  EXPECT_TRUE(hit.madeBalls().empty());
  EXPECT_FALSE(hit.isDisabled());
  touch(hit, b, "began", 1);
  EXPECT_TRUE(context.gameConfiguration.runtimeConfiguration.startMultiball);
}

}  // namespace
