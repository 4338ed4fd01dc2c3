/*
 * Checks how element shapes given in points become circles, polygons or edges in metres, or are
 * refused with one log line. The first tests call checkElement directly with a scale, bounds, a
 * body name and an element number. The later ones go through addBody, to show that a converted
 * wall really stops a ball and that one refused element refuses the whole body.
 */
#include "engine/physics/shapeCheck.hpp"

#include "physicsFixture.hpp"

namespace physicsTest {
namespace {

using engine::BodyType;
using engine::Point;
using engine::ShapeKind;

constexpr float SCALE = 30;

struct ShapeCase {
  const char* what;
  std::vector<Point> shape;
  std::optional<ShapeKind> kind;  // nullopt: refused
  std::vector<Point> pointsM;     // checked when not empty
};

// Sizes here are in points: 0.1 is about 0.0033 m, under Box2D's slop of 0.005 m, so that box
// becomes an edge. Eight points are the most Box2D takes in a polygon by default, hence the pair
// of cases at eight and nine.
const ShapeCase SHAPES[] = {
    {"square", box(15, 15), ShapeKind::POLYGON, {}},
    {"side wall: two repeated pairs on a vertical line",
     {{-161, -1900}, {-161, -1900}, {-161, 200}, {-161, 200}},
     ShapeKind::EDGE,
     {{-161 / SCALE, -1900 / SCALE}, {-161 / SCALE, 200 / SCALE}}},
    {"collinear, extremes not first", {{0, 0}, {30, 0}, {-30, 0}}, ShapeKind::EDGE,
     {{1, 0}, {-1, 0}}},
    {"thinner than Box2D's slop", {{0, 0}, {30, 0}, {30, 0.1f}, {0, 0.1f}}, ShapeKind::EDGE, {}},
    {"two points", {{0, 0}, {0, 30}}, ShapeKind::EDGE, {}},
    {"points within the welding distance", {{0, 0}, {0.01f, 0}, {0, 0.01f}}, std::nullopt, {}},
    {"eight points", {{0, -30}, {21, -21}, {30, 0}, {21, 21}, {0, 30}, {-21, 21}, {-30, 0},
                      {-21, -21}}, ShapeKind::POLYGON, {}},
    {"nine points", {{0, -30}, {21, -21}, {30, 0}, {21, 21}, {0, 30}, {-21, 21}, {-30, 0},
                     {-21, -21}, {0, -29}}, std::nullopt, {}},
    {"not a number", {{0, 0}, {30, 0}, {0, NAN}}, std::nullopt, {}},
};

// An edge keeps the two extreme points in the order given: (30, 0) and (-30, 0) become (1, 0) and
// (-1, 0), and the point between them is dropped.
TEST(shapeCheck, polygonsBox2dWouldRejectBecomeEdgesOrAreRefused) {
  LogCapture log;
  for (const auto& c : SHAPES) {
    const auto checked = engine::checkElement({.shape = c.shape}, SCALE, {}, "wall", 2);
    // The shape's name is added to each message, because all the cases run through the same lines.
    ASSERT_EQ(checked.has_value(), c.kind.has_value()) << c.what;
    // A refused shape has no kind or points to compare.
    if (!checked) continue;
    EXPECT_EQ(checked->kind, *c.kind) << c.what;
    for (std::size_t i = 0; i < c.pointsM.size(); ++i) {
      EXPECT_NEAR(checked->pointsM[i].x, c.pointsM[i].x, 1e-5) << c.what;
      EXPECT_NEAR(checked->pointsM[i].y, c.pointsM[i].y, 1e-5) << c.what;
    }
  }
}

TEST(shapeCheck, refusalNamesTheBodyAndTheElement) {
  LogCapture log;
  // Taken by its place in the table: a row put in before the nine-point one shifts this index,
  // here and in the last test.
  const auto nine = SHAPES[7].shape;
  EXPECT_FALSE(engine::checkElement({.shape = nine}, SCALE, {}, "worlds.1.1-3 footer", 4));
  // Exactly one line, which must let a reader find the bad element in the level data: body,
  // element number and point count.
  ASSERT_EQ(LogCapture::lines().size(), 1u);
  EXPECT_NE(LogCapture::lines()[0].find("worlds.1.1-3 footer"), std::string::npos);
  EXPECT_NE(LogCapture::lines()[0].find("element 4"), std::string::npos);
  EXPECT_NE(LogCapture::lines()[0].find("9 points"), std::string::npos);
}

TEST(shapeCheck, circlesAndTheDefaultBox) {
  LogCapture log;
  const auto circle = engine::checkElement({.radius = 12}, SCALE, {}, "ball", 1);
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->kind, ShapeKind::CIRCLE);
  // 12 points / 30 = 0.4 m.
  EXPECT_FLOAT_EQ(circle->radiusM, 0.4f);
  EXPECT_FALSE(engine::checkElement({.radius = -1}, SCALE, {}, "ball", 1));

  // With neither radius nor shape the object's bounds are used: 30 by 60 points gives a box of
  // four corners. Empty bounds leave nothing to build from and are refused.
  const auto boxed = engine::checkElement({}, SCALE, engine::Bounds{-15, -30, 15, 30}, "rect", 1);
  ASSERT_TRUE(boxed);
  EXPECT_EQ(boxed->kind, ShapeKind::POLYGON);
  EXPECT_EQ(boxed->pointsM.size(), 4u);
  EXPECT_FALSE(engine::checkElement({}, SCALE, engine::Bounds{}, "empty group", 1));
}

class checkedBodies : public PhysicsFixture {};

TEST_F(checkedBodies, zeroWidthWallStopsTheBall) {
  // The footer's side wall: a polygon Box2D would abort on, made an edge.
  auto& footer = object(160, 240);
  ASSERT_NE(physics.addBody(footer, {.type = BodyType::KINEMATIC,
                                     .elements = {{.shape = {{-100, -200}, {-100, -200},
                                                             {-100, 200}, {-100, 200}},
                                                   .bounce = 0}},
                                     .name = "footer"}),
            nullptr);
  auto& ball = object(160, 240);
  // At 5 points a step the ball needs about 18 steps to reach the wall. With no bounce it stays
  // there, its centre one radius from the wall at 160 - 100 = 60; unstopped it would end near
  // -140.
  circle(ball, BodyType::DYNAMIC, 12, {.bounce = 0}).setLinearVelocity({-300, 0});
  app.advance(60);
  EXPECT_NEAR(ball.x(), 60 + 12, 1);
}

TEST_F(checkedBodies, aBodyWithARefusedElementIsNotMade) {
  LogCapture log;
  auto& block = object(100, 100);
  engine::BodyDef def{.type = BodyType::STATIC, .name = "worlds.2.2-12 tileConfig[3]"};
  // The first element is good, so this shows that a body is never made from only part of its
  // elements.
  def.elements = {{.shape = box(10, 10)}, {.shape = SHAPES[7].shape}};
  EXPECT_EQ(physics.addBody(block, def), nullptr);
  EXPECT_EQ(engine::Body::of(block), nullptr);
  ASSERT_EQ(LogCapture::lines().size(), 1u);
  EXPECT_NE(LogCapture::lines()[0].find("tileConfig[3]"), std::string::npos);
}

}  // namespace
}  // namespace physicsTest
