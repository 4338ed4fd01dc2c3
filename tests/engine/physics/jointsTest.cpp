/*
 * Joins a static anchor and a dynamic bar under gravity and judges each joint by whether the bar
 * swings, holds or falls. A test calls build before it adds a joint, since a joint needs a body on
 * both objects. An unjoined bar falls about 155 points in 30 steps, well past the 200 checked for.
 */
#include "physicsFixture.hpp"

#include <cmath>
#include <optional>

namespace physicsTest {
namespace {

using engine::BodyType;

class joints : public PhysicsFixture {
 protected:
  joints() { physics.setGravity({0, 40}); }

  // A static anchor at (100, 100) and a dynamic bar hanging beside it, 40 points to the right.
  void build() {
    square(anchor, BodyType::STATIC, 5);
    square(bar, BodyType::DYNAMIC, 10);
  }

  // Initialised after the base fixture, whose app object() needs, and before the constructor's
  // body.
  engine::Rect& anchor = object(100, 100);
  engine::Rect& bar = object(140, 100);
};

TEST_F(joints, pivotSwingsUnlessItsLimitsHoldTheAngle) {
  const struct {
    std::optional<engine::PivotLimits> limits;
    bool turns;
  } cases[] = {{std::nullopt, true}, {engine::PivotLimits{0, 0}, false}};
  for (const auto& c : cases) {
    build();
    ASSERT_TRUE(physics.addPivotJoint(anchor, bar, {100, 100}, c.limits).isValid());
    app.advance(30);
    EXPECT_EQ(std::abs(bar.rotation()) > 5, c.turns);
    // Held at the pivot: the bar stays 40 points from it.
    EXPECT_NEAR(std::hypot(bar.x() - 100, bar.y() - 100), 40, 1);
    // Back to the start, so that the second case also begins 40 points from the pivot with no
    // turn.
    bar.setPosition(140, 100);
    bar.setRotation(0);
  }
}

TEST_F(joints, weldHoldsAndRemovalLetsGo) {
  build();
  const auto weld = physics.addWeldJoint(anchor, bar, {120, 100});
  app.advance(30);
  EXPECT_NEAR(bar.y(), 100, 1);
  EXPECT_TRUE(physics.hasJoint(weld));
  physics.removeJoint(weld);
  EXPECT_FALSE(physics.hasJoint(weld));
  app.advance(30);
  EXPECT_GT(bar.y(), 200);
}

TEST_F(joints, goWithTheirBody) {
  build();
  const auto pivot = physics.addPivotJoint(anchor, bar, {100, 100});
  // The joint must be gone at once, before the next step.
  anchor.removeFromParent();
  EXPECT_FALSE(physics.hasJoint(pivot));
  app.advance(30);
  EXPECT_GT(bar.y(), 200);
}

// First the bar has no body, then both ends are the same body; each refusal logs one line.
TEST_F(joints, needTwoBodies) {
  LogCapture log;
  square(anchor, BodyType::STATIC, 5);
  EXPECT_FALSE(physics.addPivotJoint(anchor, bar, {100, 100}).isValid());
  EXPECT_FALSE(physics.addWeldJoint(anchor, anchor, {100, 100}).isValid());
  EXPECT_EQ(LogCapture::lines().size(), 2u);
}

}  // namespace
}  // namespace physicsTest
