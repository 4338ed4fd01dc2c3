/*
 * Each test puts bodies in the fixture's gravity-free world, records "collision" events through
 * listeners and steps the app. Events arrive during the step, at an object's own listeners and at
 * the runtime's, so assertions come after app.advance. Besides pair filtering, sensors and element
 * numbers, the tests cover what happens when a listener or a test switches off, removes or stops
 * things. Vectors that the listeners fill are held by reference and have to live as long as events
 * can arrive.
 */
#include "physicsFixture.hpp"

#include "engine/display/group.hpp"

namespace physicsTest {
namespace {

using engine::BodyType;
using engine::CollisionFilter;

class contacts : public PhysicsFixture {};

// The name goes only into the failure message, where two bare filters would be hard to tell apart.
struct FilterCase {
  const char* name;
  CollisionFilter filter;
};
// The game's filters: ball, final cage, its chain links, and everything else.
const FilterCase BALL{"ball", {5, 5}};
// Two filters meet when the first number of each shares a bit with the second number of the other.
// Ball with cage: 5 & 4 = 4 and 3 & 5 = 1, so they touch. Cage with cage: 3 & 4 = 0, so they pass.
const FilterCase CAGE{"cage", {3, 4}};
// Chain links meet each other, as 2 & 2 = 2, but miss the ball, as 2 & 5 = 0.
const FilterCase CHAIN{"chain", {2, 2}};
const FilterCase DEFAULT{"default", {}};

struct PairCase {
  FilterCase a, b;
  bool collides;
};
// All ten unordered pairs of the four filters, a filter with itself included. The rows copy the
// constants above, which must therefore stay defined before them.
const PairCase PAIRS[] = {
    {BALL, BALL, true},     {BALL, CAGE, true},      {BALL, CHAIN, false},
    {BALL, DEFAULT, true},  {CAGE, CAGE, false},     {CAGE, CHAIN, false},
    {CAGE, DEFAULT, false}, {CHAIN, CHAIN, true},    {CHAIN, DEFAULT, false},
    {DEFAULT, DEFAULT, true},
};

// The circles' centres are 5 points apart with radii of 10, so they overlap from the start and the
// filter alone decides whether a contact comes.
TEST_F(contacts, filterBitsDecideWhichPairsMeet) {
  for (const auto& pair : PAIRS) {
    auto& a = object(100, 100);
    auto& b = object(105, 100);
    circle(a, BodyType::DYNAMIC, 10, {.filter = pair.a.filter});
    circle(b, BodyType::DYNAMIC, 10, {.filter = pair.b.filter});
    // Made anew for each pair, so a contact from an earlier pair cannot count for this one.
    std::vector<Contact> seen;
    recordContacts(a, seen);
    app.advance(1);
    EXPECT_EQ(!seen.empty(), pair.collides) << pair.a.name << " with " << pair.b.name;
    // Both circles must be gone before the next pair takes the same place, and before the vector
    // the listener writes to ends with this pass of the loop.
    a.removeFromParent();
    b.removeFromParent();
    app.advance(1);
  }
}

// Both sides are sensors and one is static, yet the contact must be reported to both, each naming
// the other.
TEST_F(contacts, dynamicSensorMeetsStaticSensor) {
  auto& zone = object(100, 100);
  square(zone, BodyType::STATIC, 20, {.isSensor = true});
  auto& proxy = object(100, 100);
  square(proxy, BodyType::DYNAMIC, 10, {.isSensor = true});
  std::vector<Contact> zoneSeen, proxySeen;
  recordContacts(zone, zoneSeen);
  recordContacts(proxy, proxySeen);

  app.advance(1);
  ASSERT_EQ(zoneSeen.size(), 1u);
  EXPECT_EQ(zoneSeen[0].phase, "began");
  EXPECT_EQ(zoneSeen[0].other, &proxy);
  ASSERT_EQ(proxySeen.size(), 1u);
  EXPECT_EQ(proxySeen[0].other, &zone);

  // The zone reaches from 80 to 120 across; the proxy, now from 190 to 210, has left it. Moving
  // the display object is enough to end the contact at the next step.
  proxy.setX(200);  // out of the zone
  app.advance(1);
  ASSERT_EQ(zoneSeen.size(), 2u);
  EXPECT_EQ(zoneSeen[1].phase, "ended");
}

TEST_F(contacts, ballPassesThroughASensorReportingBothPhases) {
  auto& orb = object(100, 200);
  circle(orb, BodyType::KINEMATIC, 20, {.isSensor = true});
  auto& ball = object(100, 100);
  auto& ballBody = circle(ball, BodyType::DYNAMIC, 12, {.density = 0});
  // 300 points a second is 5 a step, so 60 steps carry the ball from 100 to about 400. It overlaps
  // the orb between 168 and 232, and has left well before the end.
  ballBody.setLinearVelocity({0, 300});
  std::vector<Contact> seen;
  recordContacts(orb, seen);

  app.advance(60);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].phase, "began");
  EXPECT_EQ(seen[1].phase, "ended");
  EXPECT_GT(ball.y(), 300);  // not stopped by the sensor
  EXPECT_NEAR(ballBody.linearVelocity().y, 300, 1e-3);
}

// Element numbers count from 1 in the order of the definition. Both objects' own events and the
// global event must agree on them.
TEST_F(contacts, elementIndicesTellWhichElementWasTouched) {
  auto& shelf = object(100, 200);
  engine::BodyDef def{.type = BodyType::STATIC, .name = "shelf"};
  // Three boxes 40 points wide, side by side; the third spans 120 to 160 in content, so a ball at
  // 140 comes down on its middle.
  for (const float dx : {-40.f, 0.f, 40.f}) {
    def.elements.push_back({.shape = {{dx - 20, -5}, {dx + 20, -5}, {dx + 20, 5}, {dx - 20, 5}}});
  }
  physics.addBody(shelf, def);
  auto& ball = object(140, 150);  // above the third element
  circle(ball, BodyType::DYNAMIC, 12).setLinearVelocity({0, 300});
  std::vector<Contact> shelfSeen, ballSeen;
  recordContacts(shelf, shelfSeen);
  recordContacts(ball, ballSeen);
  std::vector<engine::Event> global;
  // The listener on the runtime hears the contact as a pair, object1 and object2, rather than as
  // self and other.
  app.runtime().addListener("collision", {}, [&](const engine::Event& e) {
    global.push_back(e);
    return false;
  });

  // The gap is 195 - 162 = 33 points at 5 a step, so the hit comes at about the seventh step of
  // the twenty.
  app.advance(20);
  ASSERT_FALSE(shelfSeen.empty());
  EXPECT_EQ(shelfSeen[0].selfElement, 3);
  EXPECT_EQ(shelfSeen[0].otherElement, 1);
  ASSERT_FALSE(ballSeen.empty());
  EXPECT_EQ(ballSeen[0].selfElement, 1);
  EXPECT_EQ(ballSeen[0].otherElement, 3);
  ASSERT_FALSE(global.empty());
  const auto& first = global[0];
  // Which body is object1 is left open, so the element number is read from the side on which the
  // shelf turned up.
  const bool shelfFirst = first.getObject("object1") == &shelf;
  EXPECT_EQ(first.getObject(shelfFirst ? "object2" : "object1"), &ball);
  EXPECT_EQ(first.getNumber(shelfFirst ? "element1" : "element2"), 3);
  EXPECT_EQ(first.getText("phase"), "began");
}

// The zone should hear four events in all: began and ended for the switching off, then began and
// ended for the removal.
TEST_F(contacts, switchingOffOrRemovingABodyEndsItsContacts) {
  auto& zone = object(100, 100);
  square(zone, BodyType::STATIC, 30, {.isSensor = true});
  auto& ball = object(100, 100);
  auto& ballBody = circle(ball, BodyType::DYNAMIC, 12);
  std::vector<Contact> zoneSeen, ballSeen;
  recordContacts(zone, zoneSeen);
  recordContacts(ball, ballSeen);
  app.advance(1);
  ASSERT_EQ(ballSeen.size(), 1u);

  ballBody.setActive(false);
  EXPECT_FALSE(ballBody.isActive());
  app.advance(1);
  EXPECT_EQ(ballSeen.size(), 1u);  // a body switched off hears nothing, not even that end
  ASSERT_EQ(zoneSeen.size(), 2u);
  EXPECT_EQ(zoneSeen[1].phase, "ended");
  EXPECT_EQ(zoneSeen[1].other, &ball);

  // The ball never moved, so switching it on again inside the zone makes a fresh contact.
  ballBody.setActive(true);
  app.advance(1);
  ASSERT_EQ(ballSeen.size(), 2u);
  EXPECT_EQ(ballSeen[1].phase, "began");

  ball.removeFromParent();
  app.advance(1);
  ASSERT_EQ(zoneSeen.size(), 4u);
  EXPECT_EQ(zoneSeen[3].phase, "ended");
  EXPECT_EQ(zoneSeen[3].other, nullptr);  // the ball is gone
}

// The ball overlaps both sensors at once, so the first delivery can change bodies while the second
// contact is still to be dealt with.
TEST_F(contacts, changesAskedForDuringTheStepLandAfterIt) {
  auto& left = object(90, 100);
  square(left, BodyType::STATIC, 15, {.isSensor = true});
  auto& right = object(110, 100);
  square(right, BodyType::STATIC, 15, {.isSensor = true});
  auto& ball = object(100, 100);
  auto& ballBody = circle(ball, BodyType::DYNAMIC, 12);
  engine::Rect* late = nullptr;
  std::vector<std::string> order;
  ball.events().addListener("collision", ball.ownerId(), [&](const engine::Event& e) {
    order.push_back(e.getText("phase"));
    // The changes are made once only; a second delivery would be recorded and fail the check on
    // order.
    if (order.size() == 1) {
      // Inside the delivery: switch the ball off, make a body and remove a sensor.
      ballBody.setActive(false);
      late = &object(300, 300);
      circle(*late, BodyType::DYNAMIC, 5, {.isSensor = true});
      (e.getObject("other") == &left ? right : left).removeFromParent();
    }
    return false;
  });

  std::vector<Contact> leftSeen, rightSeen;
  recordContacts(left, leftSeen);
  recordContacts(right, rightSeen);
  app.advance(1);
  // The ball, off from its first contact on, hears no more; the sensors heard both phases.
  EXPECT_EQ(order, (std::vector<std::string>{"began"}));
  // Either sensor may be met first. The one met first stays, and has to hear the end as well,
  // because the ball was switched off.
  const auto& kept = left.isRetired() ? rightSeen : leftSeen;
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].phase, "began");
  EXPECT_EQ(kept[1].phase, "ended");
  ASSERT_NE(engine::Body::of(*late), nullptr);
  EXPECT_FALSE(ballBody.isActive());

  // The body made during the delivery takes part in the next step.
  std::vector<Contact> lateSeen;
  recordContacts(*late, lateSeen);
  // Here it overlaps the sensor that was kept; the ball at the same place is off and adds no
  // contact.
  late->setPosition(100, 100);
  app.advance(1);
  ASSERT_EQ(lateSeen.size(), 1u);
  EXPECT_EQ(lateSeen[0].other, left.isRetired() ? &right : &left);
}

// A stop asked for inside a delivery is put off: the world still counts as started in the
// listener, and has lost its bodies once advance returns.
TEST_F(contacts, stoppingTheWorldFromADeliveryWaitsForTheStepToEnd) {
  auto& zone = object(100, 100);
  square(zone, BodyType::STATIC, 30, {.isSensor = true});
  auto& ball = object(100, 100);
  circle(ball, BodyType::DYNAMIC, 12);
  int delivered = 0;
  zone.events().addListener("collision", zone.ownerId(), [&](const engine::Event&) {
    ++delivered;
    physics.stop();
    EXPECT_TRUE(physics.isStarted());
    return false;
  });
  app.advance(1);
  EXPECT_EQ(delivered, 1);
  EXPECT_FALSE(physics.isStarted());
  EXPECT_EQ(engine::Body::of(ball), nullptr);
}

}  // namespace
}  // namespace physicsTest
