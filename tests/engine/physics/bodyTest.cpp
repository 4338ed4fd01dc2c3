#include "physicsFixture.hpp"

#include "engine/display/group.hpp"
#include "engine/physics/units.hpp"

#include <memory>
#include <numbers>

namespace physicsTest {
namespace {

using engine::BodyType;

class body : public PhysicsFixture {};

TEST_F(body, densityZeroWeighsAsTheLightDensity) {
  // The game's ball: density 0 and radius 12 points (0.4 m), so 0.01 × π × 0.4² kg; the
  // launcher's impulse of 0.115 then sends it down at about 22.9 m/s.
  const float ballMass = engine::MASSLESS_DENSITY * std::numbers::pi_v<float> * 0.4f * 0.4f;
  auto& ball = object(100, 100);
  auto& b = circle(ball, BodyType::DYNAMIC, 12, {.density = 0});
  EXPECT_NEAR(b.massKg(), ballMass, 1e-6);
  b.applyLinearImpulse({0, 0.115f});
  app.advance(1);
  EXPECT_NEAR(b.linearVelocity().y / physics.scale(), 0.115 / ballMass, 1e-3);
  EXPECT_NEAR(b.linearVelocity().x, 0, 1e-6);

  // Box2D recomputes the mass from densities alone on these; the rule holds after them too.
  b.resetMassData();
  EXPECT_NEAR(b.massKg(), ballMass, 1e-6);
  b.setFixedRotation(true);
  EXPECT_NEAR(b.massKg(), ballMass, 1e-6);
}

TEST_F(body, densityZeroMassSitsAtTheShapesCentre) {
  // A square 30 points off the origin: its weight, and so its centre of mass, lies there.
  auto& block = object(100, 100);
  engine::BodyElement offCentre{.shape = {{15, -15}, {45, -15}, {45, 15}, {15, 15}}, .density = 0};
  auto& b = *physics.addBody(block, {.type = BodyType::DYNAMIC, .elements = {offCentre}});
  EXPECT_NEAR(b.massKg(), engine::MASSLESS_DENSITY * 1.0f, 1e-6);  // 1 m by 1 m
  b.applyLinearImpulse({0.01f, 0});
  app.advance(1);
  EXPECT_NEAR(b.linearVelocity().x / physics.scale(), 1, 1e-3);  // at the centre: no turn
  EXPECT_NEAR(b.angularVelocity(), 0, 1e-4);
}

TEST_F(body, aDynamicLineOfDensityZeroStillMoves) {
  // Four points on one vertical line, as the side walls are given: no area to weigh.
  auto& line = object(100, 100);
  engine::BodyElement wall{.shape = {{0, -30}, {0, -30}, {0, 30}, {0, 30}}, .density = 0};
  auto& b = *physics.addBody(line, {.type = BodyType::DYNAMIC, .elements = {wall}});
  EXPECT_FLOAT_EQ(b.massKg(), 1);
}

TEST_F(body, massFollowsDensityOtherwiseAndImpulsesAreInKilogramMetresPerSecond) {
  auto& block = object(100, 100);
  auto& b = square(block, BodyType::DYNAMIC, 15, {.density = 1});  // 1 m by 1 m
  EXPECT_NEAR(b.massKg(), 1, 1e-4);
  b.applyLinearImpulse({0, 0.115f});
  app.advance(1);
  EXPECT_NEAR(b.linearVelocity().y / physics.scale(), 0.115, 1e-5);
}

TEST_F(body, fallsUnderGravityAndWritesItsPlaceBack) {
  physics.setGravity({0, 40});
  auto& ball = object(100, 100);
  circle(ball, BodyType::DYNAMIC, 12);
  app.advance(30);
  // Box2D's semi-implicit steps: 40 m/s² · (1/60 s)² · (1 + 2 + … + 30) = 155 points.
  EXPECT_NEAR(ball.y(), 255, 0.01);
  EXPECT_FLOAT_EQ(ball.x(), 100);
}

TEST_F(body, settingThePlaceMovesTheBody) {
  auto& ball = object(100, 100);
  auto& b = circle(ball, BodyType::DYNAMIC, 12);
  b.setLinearVelocity({60, 0});
  ball.setPosition(200, 50);
  ball.setRotation(90);
  app.advance(1);
  EXPECT_NEAR(ball.x(), 201, 1e-3);  // from the new place, one step at 60 points/s
  EXPECT_NEAR(ball.y(), 50, 1e-3);
  EXPECT_NEAR(ball.rotation(), 90, 1e-3);
}

TEST_F(body, inAGroupItIsPlacedAndWrittenBackThroughTheGroup) {
  physics.setGravity({0, 40});
  auto& floor = object(160, 300);
  physics.addBody(floor, {.type = BodyType::STATIC,
                          .elements = {{.shape = box(160, 10), .bounce = 0}},
                          .name = "floor"});
  auto& group = app.stage().scenes().emplace<engine::Group>();
  group.setPosition(100, 200);
  auto& ball = group.emplace<engine::Rect>(24.f, 24.f);
  ball.setPosition(10, 0);  // content (110, 200)
  circle(ball, BodyType::DYNAMIC, 12, {.bounce = 0});
  app.advance(120);
  // At rest on the floor's top (content y 290), in the group's coordinates.
  EXPECT_NEAR(ball.y(), 290 - 12 - 200, 1);
  EXPECT_NEAR(ball.x(), 10, 1e-3);
}

TEST_F(body, pausedWorldKeepsStillWhileTimersRun) {
  auto& ball = object(100, 100);
  circle(ball, BodyType::DYNAMIC, 12).setLinearVelocity({0, 60});
  int fired = 0;
  app.timers().performWithDelay({}, 1, [&] { ++fired; }, engine::REPEAT_FOREVER);
  physics.pause();
  app.advance(10);
  EXPECT_FLOAT_EQ(ball.y(), 100);
  EXPECT_EQ(fired, 10);
  physics.start();
  app.advance(1);
  EXPECT_NEAR(ball.y(), 101, 1e-3);
}

TEST_F(body, stoppingTheWorldTakesEveryBody) {
  auto& ball = object(100, 100);
  circle(ball, BodyType::DYNAMIC, 12);
  physics.stop();
  EXPECT_EQ(engine::Body::of(ball), nullptr);
  app.advance(1);
  const LogCapture log;
  EXPECT_EQ(physics.addBody(ball, {}), nullptr);
  EXPECT_EQ(log.countContaining("not started"), 1u);
  physics.start();
  EXPECT_NE(physics.addBody(ball, {}), nullptr);
}

TEST_F(body, gravityChangeWakesRestingBodies) {
  physics.setGravity({0, 40});
  auto& floor = object(160, 300);
  square(floor, BodyType::STATIC, 100, {.bounce = 0});
  auto& ball = object(160, 150);
  circle(ball, BodyType::DYNAMIC, 12, {.bounce = 0});
  app.advance(300);  // long enough to fall asleep on the floor
  const float resting = ball.y();
  physics.setGravity({0, -32});
  app.advance(10);
  EXPECT_LT(ball.y(), resting - 1);
}

TEST_F(body, sensorSwitchedAfterCreationLetsTheBallThrough) {
  physics.setGravity({0, 40});
  auto& block = object(100, 200);
  auto& blockBody = square(block, BodyType::KINEMATIC, 20);
  auto& ball = object(100, 100);
  circle(ball, BodyType::DYNAMIC, 12);
  EXPECT_FALSE(blockBody.isSensor());
  blockBody.setSensor(true);
  EXPECT_TRUE(blockBody.isSensor());
  app.advance(60);
  EXPECT_GT(ball.y(), 260);
}

TEST_F(body, angularVelocityInDegrees) {
  auto& wheel = object(100, 100);
  auto& b = circle(wheel, BodyType::DYNAMIC, 12);
  b.setAngularVelocity(90);
  app.advance(60);
  EXPECT_NEAR(wheel.rotation(), 90, 0.5);
  EXPECT_NEAR(b.angularVelocity(), 90, 1e-3);
}

TEST_F(body, removedObjectTakesItsBodyAndLaterBodiesStillWork) {
  auto& ball = object(100, 100);
  circle(ball, BodyType::DYNAMIC, 12);
  ball.removeFromParent();
  app.advance(1);
  auto& next = object(100, 100);
  circle(next, BodyType::DYNAMIC, 12).setLinearVelocity({0, 60});
  app.advance(1);
  EXPECT_NEAR(next.y(), 101, 1e-3);
}

TEST(bodyLifetime, objectsAndTheirPhysicsMayGoInEitherOrder) {
  engine::App app;
  auto physics = std::make_unique<engine::Physics>(app);
  physics->start();
  // An object outside the display tree, as the drag handler's proxies are, goes first.
  auto proxy = std::make_unique<engine::Rect>(10.f, 10.f);
  physics->addBody(*proxy, {});
  auto& ball = app.stage().scenes().emplace<engine::Rect>(24.f, 24.f);
  physics->addBody(ball, {});
  app.advance(1);
  proxy.reset();
  app.advance(1);

  physics.reset();
  EXPECT_EQ(engine::Body::of(ball), nullptr);
  ball.setPosition(10, 10);
  app.advance(1);
  ball.removeFromParent();
  app.advance(1);
}

}  // namespace
}  // namespace physicsTest
