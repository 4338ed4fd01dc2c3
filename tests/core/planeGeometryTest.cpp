/*
 * Pins the edge cases of the plane geometry helpers. Touching shapes count as meeting,
 * rotateVector takes degrees, and getSignedVectorAngle answers in radians.
 */
#include "core/planeGeometry.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using game::Box;
using engine::Point;

constexpr double PI = std::numbers::pi;

TEST(planeGeometry, circlesTouchingEdgesMeet) {
  // The radii add up to 3 + 2 = 5, exactly the distance of the centres; at 5.01 a gap opens.
  EXPECT_TRUE(game::circleIntersect({0, 0, 3}, {5, 0, 2}));
  EXPECT_FALSE(game::circleIntersect({0, 0, 3}, {5.01f, 0, 2}));
  EXPECT_FLOAT_EQ(game::distance({0, 0}, {3, 4}), 5);
}

TEST(planeGeometry, boxTest) {
  struct Case {
    Box a, b;
    bool meet;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {0, 0, 10, 10}, true},     // itself
      {{0, 0, 10, 10}, {10, 0, 10, 10}, true},    // shared edge
      {{0, 0, 10, 10}, {11, 0, 10, 10}, false},
      {{0, 0, 100, 100}, {40, 40, 5, 5}, true},   // small inside large, either order
      {{40, 40, 5, 5}, {0, 0, 100, 100}, true},
      {{40, 0, 20, 100}, {0, 40, 100, 20}, false},  // plus shape, no corner inside
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game::rectIntersect(c.a, c.b), c.meet) << c.a.x << "," << c.a.y << " / " << c.b.x << "," << c.b.y;
  }
}

TEST(planeGeometry, vectors) {
  // A vector without length has no direction and comes back as zero instead of being divided by
  // its length.
  EXPECT_EQ(game::normalizeVector(0, 0), (Point{0, 0}));
  const Point unit = game::normalizeVector(3, 4);
  EXPECT_FLOAT_EQ(unit.x, 0.6f);
  EXPECT_FLOAT_EQ(unit.y, 0.8f);

  const Point quarter = game::rotateVector({1, 0}, 90);
  EXPECT_NEAR(quarter.x, 0, 1e-6);
  EXPECT_NEAR(quarter.y, 1, 1e-6);
  // An angle of 0 is expected to flip the sign of y, so it does not return the vector unchanged.
  const Point none = game::rotateVector({0, 1}, 0);
  EXPECT_NEAR(none.x, 0, 1e-6);
  EXPECT_NEAR(none.y, -1, 1e-6);
  const Point negative = game::rotateVector({1, 0}, -90);
  const Point positive = game::rotateVector({1, 0}, 270);
  EXPECT_NEAR(negative.x, positive.x, 1e-6);
  EXPECT_NEAR(negative.y, positive.y, 1e-6);
}

TEST(planeGeometry, signedAngle) {
  EXPECT_FLOAT_EQ(game::getSignedVectorAngle({1, 0}, {0, 1}), PI / 2);
  EXPECT_FLOAT_EQ(game::getSignedVectorAngle({0, 1}, {1, 0}), -PI / 2);
  // The vectors lie just either side of the negative x axis, at about PI - 0.01 and -PI + 0.01.
  // Their plain difference is near -2 PI, so the result must be wrapped to the short way round,
  // about 0.02.
  const double across = game::getSignedVectorAngle({-1, 0.01f}, {-1, -0.01f});
  EXPECT_GT(across, 0);
  EXPECT_LT(across, 0.03);
}

}  // namespace
