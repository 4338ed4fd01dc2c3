/*
 * Checks blocks made of a main part and children, where the number of the touched physics element
 * decides what a contact means. The spiked blocks are tried with real collisions for deaths and
 * sounds, and with hand-made contacts for telling the parts apart. The button tests follow an id
 * over the event bus: a press on the cap switches the linked blocks of the same id, and endPlay
 * switches them back. Reports may come a frame after the contact, so tests advance the app before
 * they read results.
 */
#include "blocks/buttonBlock.hpp"
#include "blocks/deathBlock.hpp"
#include "engine/physics/body.hpp"
#include "triggerables/linkedBlock.hpp"

#include "kindFixture.hpp"

#include <algorithm>

namespace {

using nlohmann::json;
using kindTest::flatShape;

// The shape is a flat list of x, y pairs, one pair for each corner, relative to the block's
// centre.
json element(std::initializer_list<float> shape) { return {{"bounce", 0.6}, {"friction", 0.1}, {"shape", flatShape(shape)}}; }

// The catalogue's spiked square: element 1 the square, 2 and 3 thin strips above and below it.
json spikedSquare() {
  // The order of the children must follow that of the elements after the first: element 2 belongs
  // to child 0, the top one, and element 3 to child 1, the bottom one. Swapping either list would
  // credit a hit to the wrong child.
  return {{"spriteSheetName", "sprites.spikes"}, {"idleAnimationName", "spikes"}, {"width", 38}, {"height", 38},
          {"physicsOptions", json::array({element({-18, -18, 18, -18, 18, 19, -18, 19}),
                                          element({-18, -18, -18, -20, 18, -20, 18, -18}),
                                          element({-18, 18, 18, 18, 18, 20, -18, 20})})},
          {"childs", json::array({{{"spriteSheetName", "sprites.spikes"}, {"angle", -90}, {"position", "top"}},
                                  {{"spriteSheetName", "sprites.spikes"}, {"angle", 90}, {"position", "bottom"}}})}};
}

class compositeBlocks : public kindTest::KindFixture {};

TEST_F(compositeBlocks, spikesKillTheSquareOnlySoundsOneFrameLater) {
  listen({"onBallDie", "playSound"});
  context.physics.setGravity({0, 40});
  auto& spiked = build<game::DeathBlock>(spikedSquare());
  spiked.view()->setPosition(100, 300);
  EXPECT_EQ(spiked.objectType, "DeathBlock");
  ASSERT_EQ(spiked.childCount(), 2u);
  // y grows downwards, so the top child has the negative offset.
  EXPECT_LT(spiked.child(0)->y(), 0);
  EXPECT_GT(spiked.child(1)->y(), 0);
  auto& onTop = ball(100, 200);
  // Runs until something is heard, but for 120 frames at most, so that a ball that never lands
  // fails the assertion below instead of looping for ever.
  int dieFrame = 0;
  while (heard.empty() && app.frame() < 120) app.advance();
  dieFrame = static_cast<int>(app.frame());
  ASSERT_EQ(heardNames(), std::vector<std::string>{"onBallDie"});
  EXPECT_EQ(heard[0].event.getObject("player"), &onTop);
  EXPECT_GT(dieFrame, 1);

  heard.clear();
  // Comes in from the left at the height of the square's centre: its edge starts at x 42 and the
  // square's face is at 82, away from both strips. Only sounds are compared, so a further death of
  // the first ball, which is still in the scene, would not show here.
  auto& side = ball(30, 300);
  side.body().setLinearVelocity({300, 0});
  for (int i = 0; i < 30; ++i) app.advance();
  EXPECT_EQ(sounds(), std::vector<std::string>{"collisionBlock"});
}

TEST_F(compositeBlocks, childContactsAreToldApartByElement) {
  auto& spiked = build<game::CompositeBlock>(spikedSquare());
  // Element 1 is the main block and has no child index; from element 2 on the index is the element
  // minus 2, as long as such a child exists.
  EXPECT_EQ(spiked.isChildCollision(1), std::nullopt);
  EXPECT_EQ(spiked.isChildCollision(2), 0u);
  EXPECT_EQ(spiked.isChildCollision(3), 1u);
  EXPECT_EQ(spiked.isChildCollision(4), std::nullopt);  // beyond the last child: the main block
  std::vector<std::string> events;
  for (const char* name : {"onChildCollision", "onSelfCollision"}) {
    spiked.view()->events().addListener(name, recorder.ownerId(), [&events](const engine::Event& e) {
      events.push_back(e.name);
      return false;
    });
  }
  // Far from the block, so that the contacts are only those made by hand.
  auto& b = ball(500, 500);
  // Three contacts give two events: element 3 is a child, element 4 falls back to the main block,
  // and the end of a contact reports nothing. Neither event is sent before the next frame.
  touch(spiked, b, "began", 3);
  touch(spiked, b, "began", 4);
  touch(spiked, b, "ended", 3);
  EXPECT_TRUE(events.empty());
  app.advance();
  EXPECT_EQ(events, (std::vector<std::string>{"onChildCollision", "onSelfCollision"}));
}

TEST_F(compositeBlocks, rotatingBlockTurnsByItsHitsForGood) {
  auto& rotating = build<game::RotateBlock>(spikedSquare());
  auto& b = ball(500, 500);
  // Each hit gets a frame of its own to take effect. Three hits of 45 degrees make 135, and
  // endPlay must not turn the block back.
  for (int hit = 0; hit < 3; ++hit) {
    touch(rotating, b, "began", 1);
    app.advance();
  }
  dispatch("endPlay");
  EXPECT_FLOAT_EQ(rotating.view()->rotation(), 135);
  EXPECT_EQ(rotating.objectType, "RotateBlock");
}

// As every configured object, a composite starts turned by its configuration's angle: the body
// and the children turn with the main block, which is not turned again inside the group.
TEST_F(compositeBlocks, theConfigurationsAngleTurnsTheWholeBlock) {
  listen({"onBallDie", "playSound"});
  context.physics.setGravity({0, 40});
  json conf = spikedSquare();
  conf["angle"] = 90;  // the spikes left and right, the square's faces above and below
  auto& spiked = build<game::DeathBlock>(conf);
  spiked.view()->setPosition(100, 300);
  EXPECT_FLOAT_EQ(spiked.view()->rotation(), 90);
  ASSERT_NE(spiked.mainBlock(), nullptr);
  EXPECT_FLOAT_EQ(spiked.mainBlock()->view()->rotation(), 0);
  auto& side = ball(30, 300);
  side.body().setLinearVelocity({300, 0});
  for (int i = 0; i < 30 && heard.empty(); ++i) app.advance();
  EXPECT_EQ(heardNames(), std::vector<std::string>{"onBallDie"}) << "spikes on the left";

  heard.clear();
  ball(100, 200);
  for (int i = 0; i < 60; ++i) app.advance();
  // The list must not be empty: without a hit, the absence of a death would prove nothing.
  const auto names = heardNames();
  EXPECT_FALSE(names.empty());
  EXPECT_EQ(std::count(names.begin(), names.end(), "onBallDie"), 0) << "no spikes on top";
}

class buttons : public kindTest::KindFixture {
 protected:
  // Element 1 is the base and element 2 the cap above it, which is child 0. The id is what linked
  // blocks compare with their own.
  json buttonConf() {
    return {{"spriteSheetName", "sprites.button"}, {"idleAnimationName", "idle"}, {"id", "1"},
            {"x", 100}, {"y", 100},
            {"physicsOptions", json::array({element({-18, -10, 18, -10, 18, 10, -18, 10}),
                                            element({-10, -20, 10, -20, 10, -12, -10, -12})})},
            {"childs", json::array({{{"spriteSheetName", "sprites.spikes"}, {"position", "top"}}})}};
  }
  // A linked block at (200, 200) whose one laser is a bar to its right.
  json linkedConf(json id, bool kills) {
    // With the block at (200, 200), the laser element covers x 224 to 324 and y 198 to 202.
    json conf = {{"spriteSheetName", "sprites.linked_block"}, {"idleAnimationName", "idle"}, {"kills", kills},
                 {"x", 200}, {"y", 200}, {"width", 48}, {"height", 48},
                 {"physicsOptions", json::array({element({-24, -24, 24, -24, 24, 24, -24, 24}),
                                                 element({24, -2, 124, -2, 124, 2, 24, 2})})},
                 {"childs", json::array({{{"spriteSheetName", "sprites.laser_light"}, {"idleAnimationName", "laser_light"},
                                          {"position", "right"}}})}};
    // A null id leaves the key out of the configuration altogether, which makes a block that no
    // button reaches.
    if (!id.is_null()) conf["id"] = id;
    return conf;
  }
  // A ball dropped through the laser bar at x 260.
  kindTest::TestBall& dropOnLaser() {
    // Gravity is off in this fixture, so the ball keeps its speed until it meets something. Its
    // lower edge starts at y 162, 36 points above the bar.
    auto& b = ball(260, 150);
    b.body().setLinearVelocity({0, 200});
    return b;
  }
};

TEST_F(buttons, theFirstPressOfATrySwitchesTheLinkedLasersOffUntilTheReset) {
  listen({"buttonActivated", "buttonReset", "onBallDie", "playSound"});
  auto& button = build<game::ButtonBlock>(buttonConf());
  auto& linked = build<game::LinkedBlock>(linkedConf("1", true));
  auto& twin = build<game::LinkedBlock>(linkedConf("1", true));
  auto& other = build<game::LinkedBlock>(linkedConf("2", true));
  // Its lower edge is at y 72 and the cap's top at 80, so it presses nothing by itself.
  auto& presser = ball(100, 60);
  // Taken before the press, as both the pressed and the reset position are compared with it.
  const float capY = button.child(0)->y();
  touch(button, presser, "began", 2);
  // A second contact in the same try must not send buttonActivated again.
  touch(button, presser, "began", 2);
  app.advance(10);
  EXPECT_EQ(heardNames(), (std::vector<std::string>{"playSound", "buttonActivated", "playSound"}));
  EXPECT_EQ(heard[1].event.getText("id"), "1");
  EXPECT_TRUE(button.isActivated());
  EXPECT_GT(button.child(0)->y(), capY);  // the cap went in, towards the main block
  EXPECT_TRUE(linked.isActivated());
  EXPECT_TRUE(twin.isActivated());
  EXPECT_FALSE(other.isActivated());
  EXPECT_FALSE(linked.child(0)->isVisible());

  // All three linked blocks stand on the same spot. The one with id 2 still has its laser on and
  // would stop the ball, so only the block under test may remain.
  other.destroy();
  twin.destroy();
  heard.clear();
  auto& through = dropOnLaser();
  app.advance(30);
  EXPECT_TRUE(heardNames().empty());
  EXPECT_GT(through.view()->y(), 210);  // passed where the laser was

  dispatch("endPlay");
  app.advance(10);
  EXPECT_EQ(heardNames(), std::vector<std::string>{"buttonReset"});
  EXPECT_FALSE(linked.isActivated());
  EXPECT_TRUE(linked.child(0)->isVisible());
  EXPECT_NEAR(button.child(0)->y(), capY, 1e-3);
  heard.clear();
  dispatch("endPlay");  // a reset without a press sends nothing
  EXPECT_TRUE(heardNames().empty());

  auto& stopped = dropOnLaser();
  app.advance(30);
  EXPECT_EQ(heardNames(), std::vector<std::string>{"onBallDie"});
  EXPECT_EQ(heard[0].event.getObject("player"), &stopped);
  EXPECT_LT(stopped.view()->y(), 200);  // the laser is solid: it bounced
}

TEST_F(buttons, aLinkedBlockWithoutIdOrKillsNeitherSwitchesNorKills) {
  listen({"onBallDie"});
  auto& button = build<game::ButtonBlock>(buttonConf());
  // Both blocks share one place, and each lacks one thing: the first has no id but kills, the
  // second has the id but does not kill.
  auto& deaf = build<game::LinkedBlock>(linkedConf(nullptr, true));
  auto& harmless = build<game::LinkedBlock>(linkedConf("1", false));
  touch(button, ball(100, 60), "began", 2);
  app.advance(2);
  EXPECT_FALSE(deaf.isActivated());
  EXPECT_TRUE(harmless.isActivated());
  // The reset turns the harmless laser on again. The deadly block then has to go, or its laser
  // would kill the ball at the same place.
  dispatch("endPlay");
  deaf.destroy();
  auto& b = dropOnLaser();
  app.advance(30);
  EXPECT_TRUE(heard.empty());
  // Still above the bar: a laser that does not kill is solid all the same.
  EXPECT_LT(b.view()->y(), 200);
}

}  // namespace
