/*
 * Checks the pushes that bumpers give a ball, first as a table of impulses and then as changes in
 * the ball's velocity. Most contacts are sent by hand with a phase and the number of the body
 * element touched, so the order of events is exact; one test drops a ball under gravity instead.
 * Expected speeds come from the impulse and the ball's own mass. Upward is negative y throughout.
 */
#include "blocks/bumpers.hpp"

#include "kindFixture.hpp"

namespace {

using nlohmann::json;
using kindTest::flatShape;

// The expected push along one axis; a triangle's diagonal push has this much on both axes.
constexpr float F = 0.115f;

// Each quarter turn rotates the push clockwise on screen: a square goes from up to right to down
// to left. Flipping mirrors x for the triangle only, so (F, -F) becomes (-F, -F). Angles are
// looked up as they stand, neither rounded nor wrapped: 45 and even 360 give no push.
TEST(bumperImpulses, tablesByShapeAngleAndFlip) {
  struct Case {
    game::BumperShape shape;
    double angle;
    bool flip;
    std::optional<engine::Point> push;
  };
  using game::BumperShape;
  const Case cases[] = {
      {BumperShape::SQUARE, 0, false, engine::Point{0, -F}},   {BumperShape::SQUARE, 90, false, engine::Point{F, 0}},
      {BumperShape::SQUARE, 180, false, engine::Point{0, F}},  {BumperShape::SQUARE, 270, false, engine::Point{-F, 0}},
      {BumperShape::SQUARE, 0, true, engine::Point{0, -F}},    {BumperShape::TRIANGLE, 0, false, engine::Point{F, -F}},
      {BumperShape::TRIANGLE, 90, false, engine::Point{F, F}}, {BumperShape::TRIANGLE, 180, false, engine::Point{-F, F}},
      {BumperShape::TRIANGLE, 270, false, engine::Point{-F, -F}},
      {BumperShape::TRIANGLE, 0, true, engine::Point{-F, -F}}, {BumperShape::TRIANGLE, 90, true, engine::Point{-F, F}},
      {BumperShape::SQUARE, 45, false, std::nullopt},          {BumperShape::TRIANGLE, 360, false, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game::faceBumperImpulse(c.shape, c.angle, c.flip), c.push) << c.angle << " flip " << c.flip;
  }
}

class bumpers : public kindTest::KindFixture {
 protected:
  // The ball weighs about 0.005 kg: a push of 0.115 kg·m/s is some 690 points per second.
  static float pointsPerSecondPerImpulse(kindTest::TestBall& b) { return 30 / b.body().massKg(); }
  // Element 1 is the body and element 2 a strip one point high above its top, from y -20 to -19.
  // Without the strip the options are a single object instead of an array, and the bumper has no
  // pushing face.
  static json squareBumper(bool withStrip) {
    json square = {{"bounce", 0.3}, {"friction", 0.3}, {"shape", flatShape({-18, -18, 18, -18, 18, 19, -18, 19})}};
    json strip = {{"bounce", 0.3}, {"friction", 0.3}, {"shape", flatShape({-18, -20, 18, -20, 18, -19, -18, -19})}};
    json body = withStrip ? json::array({square, strip}) : square;
    return {{"spriteSheetName", "sprites.bump_blast"}, {"idleAnimationName", "static"}, {"angle", 0},
            {"physicsOptions", body}};
  }
};

TEST_F(bumpers, theFacePushesWhenTheBallLeavesItEvenFromTheBody) {
  listen({"playSound"});
  auto& bumper = build<game::BumpBlock>(squareBumper(true));
  auto& b = ball(0, 0);
  touch(bumper, b, "began", 2);
  EXPECT_TRUE(bumper.isArmed());
  // No "ended" for the strip has come yet, so the bumper stays armed and the ball's speed must
  // still be zero.
  touch(bumper, b, "began", 1);  // slides onto the body
  EXPECT_EQ(b.body().linearVelocity().y, 0);
  touch(bumper, b, "ended", 2);
  EXPECT_FALSE(bumper.isArmed());
  EXPECT_NEAR(b.body().linearVelocity().y, -F * pointsPerSecondPerImpulse(b), 1e-3);
  EXPECT_NEAR(b.body().linearVelocity().x, 0, 1e-6);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"bump", "collisionBlock"}));
  EXPECT_EQ(dynamic_cast<engine::SpriteGroup&>(*bumper.view()).sequence(), "blast");
}

TEST_F(bumpers, aBallOnTheBodyOnlySoundsAndOneShapeBumpersNeverPush) {
  listen({"playSound"});
  auto& oneShape = build<game::BumpBlock>(squareBumper(false));
  auto& b = ball(0, 0);
  // Element 1 is the whole bumper here: the contact makes one sound, and its end leaves the ball's
  // speed at zero.
  touch(oneShape, b, "began", 1);
  touch(oneShape, b, "ended", 1);
  EXPECT_EQ(b.body().linearVelocity().y, 0);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"collisionBlock"}));
}

TEST_F(bumpers, aDroppedBallLeavingTheFaceGetsThePushOnTopOfItsBounce) {
  context.physics.setGravity({0, 40});
  // The change of the ball's speed over its first contact, from the step that began it to the
  // step that ended it (after the kinds' reactions).
  const auto speedChange = [&](bool withStrip, float x) {
    auto& bumper = build<game::BumpBlock>(squareBumper(withStrip));
    bumper.view()->setPosition(x, 300);
    auto& b = ball(x, 200);
    std::vector<float> at;
    // Records the vertical speed at each collision event: the first entry is the start of the
    // contact, the second its end.
    const auto listener = bumper.view()->events().addListener("collision", recorder.ownerId(), [&](const engine::Event&) {
      at.push_back(b.body().linearVelocity().y);
      return false;
    });
    // Stops at the second event or after 40 frames, about two thirds of a second, so a missed
    // contact fails the size check below instead of looping on.
    for (int i = 0; i < 40 && at.size() < 2; ++i) app.advance();
    // The listener captures locals of this call, and the world runs again in the next one, so it
    // must go before they do.
    bumper.view()->events().removeListener(listener);
    EXPECT_EQ(at.size(), 2u);
    return at.size() == 2 ? at[1] - at[0] : 0.f;
  };
  const float pushed = speedChange(true, 60);
  const float plain = speedChange(false, 200);
  // The plain bumper supplies the change due to the bounce alone. The push is subtracted because
  // it points up, and the extra ball is made only for its mass.
  EXPECT_NEAR(pushed, plain - F * pointsPerSecondPerImpulse(ball(-200, 0)), 0.05);
}

TEST_F(bumpers, roundBumperPushesAwayFromItsCentre) {
  listen({"playSound"});
  auto& round = build<game::RoundBump>({{"spriteSheetName", "sprites.bump_round"}, {"idleAnimationName", "static"},
                                        {"physicsOptions", {{"radius", 19}}}});
  round.view()->setPosition(100, 100);
  // The ball lies 31 points to the right of the bumper's centre at the same height, so the whole
  // push must go into x.
  auto& b = ball(131, 100);
  touch(round, b, "began", 1);
  touch(round, b, "ended", 1);
  EXPECT_NEAR(b.body().linearVelocity().x, F * game::RoundBump::PUSH_SCALE * pointsPerSecondPerImpulse(b), 1e-3);
  EXPECT_NEAR(b.body().linearVelocity().y, 0, 1e-4);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"roundBump"}));
  EXPECT_EQ(round.objectType, "RoundBlock");
}

}  // namespace
