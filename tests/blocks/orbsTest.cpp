/*
 * Checks orbs that a ball collects by passing through them: the plain one, one with a number that
 * sets the order, and one with a countdown. Balls really cross the orbs here, since the closest
 * distance reached decides between PERFECT and GOOD. Picks are read from the event bus, and the
 * orb's view, body and sprites are checked beside them. A numbered orb also asks the shared
 * controller port how many items were picked before, and a timed one waits for onStart.
 */
#include "blocks/pickable.hpp"
#include "blocks/sortedPickable.hpp"
#include "blocks/timedPickable.hpp"
#include "engine/physics/body.hpp"

#include "kindFixture.hpp"

namespace {

using nlohmann::json;

// With the ball's radius of 12, contact starts 30 + 12 = 42 points from the centre and the inner
// circle is reached at 12 + 12 = 24.
const json ORB = {{"spriteSheetName", "sprites.item"}, {"idleAnimationName", "item"}, {"innerRadius", 12},
                  {"bodyType", "kinematic"}, {"physicsOptions", {{"radius", 30}}}};

json timedOrb() {
  // The dots last 11 * 7 = 77 frames in all, the figure behind the frame counts in the countdown
  // tests.
  json conf = ORB;
  conf["timerAnimationName"] = "sprites.timer_yellow";
  conf["nbDots"] = 11;
  conf["nbFrame"] = 7;
  return conf;
}

// Lets a test set the number of earlier picks directly.
class PickCount : public game::PickCounter {
 public:
  int count = 0;
  int getNbPickedItem() const override { return count; }
};

class orbs : public kindTest::KindFixture {
 protected:
  // A ball that crosses the orb at (100, 200) from left to right, `offset` points below its centre.
  kindTest::TestBall& crossing(float offset) {
    // At offset 0 it has 38 points to go before it touches the orb at x 58. Gravity is off, so it
    // keeps to a straight line.
    auto& b = ball(20, 200 + offset);
    b.body().setLinearVelocity({240, 0});
    return b;
  }
  void run(int frames) { app.advance(frames); }
  // Needs pickedItem among the names given to listen.
  std::vector<std::string> pickTypes() const {
    std::vector<std::string> types;
    for (const auto& h : heard) {
      if (h.name == "pickedItem") types.push_back(h.event.getText("type"));
    }
    return types;
  }
};

TEST_F(orbs, perfectWhenTheBallReachesTheInnerCircleElseGood) {
  struct Case {
    float offset;
    const char* type;
    const char* sound;
  };
  // PERFECT within 24 points of the centre (12 + 12), GOOD through the 42-point circle.
  const Case cases[] = {{0, "PERFECT", "orbPerfect"}, {20, "PERFECT", "orbPerfect"}, {30, "GOOD", "orbGood"},
                        {-36, "GOOD", "orbGood"}};
  listen({"pickedItem", "playSound"});
  for (const auto& c : cases) {
    heard.clear();
    // The listener writes to a local of this round, so it gets an owner of the same round and not
    // the recorder, which lives on.
    engine::Owner caseOwner;
    auto& orb = build<game::Pickable>(ORB);
    orb.view()->setPosition(100, 200);
    bool pickedOnOrb = false;
    orb.view()->events().addListener("picked", caseOwner.ownerId(), [&](const engine::Event&) {
      pickedOnOrb = true;
      return false;
    });
    auto& b = crossing(c.offset);
    // Enough for the whole crossing. It has to be, as GOOD is settled only when the ball leaves
    // without having reached the inner circle.
    run(60);
    EXPECT_EQ(pickTypes(), std::vector<std::string>{c.type}) << c.offset;
    EXPECT_EQ(sounds(), std::vector<std::string>{c.sound}) << c.offset;
    EXPECT_TRUE(pickedOnOrb);
    EXPECT_FALSE(orb.view()->isVisible());
    EXPECT_FALSE(engine::Body::of(*orb.view())->isActive());
    EXPECT_TRUE(orb.blowupSprite()->isVisible());
    EXPECT_EQ(orb.textSprite()->sequence(), c.type == std::string("PERFECT") ? "perfect" : "good");
    // The sensor lets the ball through untouched.
    EXPECT_NEAR(b.body().linearVelocity().x, 240, 1e-3);
    // The next round uses the same place, so neither the orb nor the ball may stay behind.
    orb.destroy();
    b.destroy();
  }
}

TEST_F(orbs, thePickTextStaysInsideTheScreen) {
  // Frames as wide as the game's: "perfect" 180 points, "good" 117.
  testing_support::writeSheet(resources, "sprites.pick_texts", 100,
                              {{"perfect", 2, 1, 0, 0, 180}, {"good", 2, 1, 0, 0, 117}});
  struct Case {
    float textX;  // where the orb puts its text
    float offset;  // of the crossing ball: 0 perfect, 30 good
    float shownX;
  };
  // The text is centred on x and kept half its width from the edges. At 180 points wide, 20
  // becomes 90 and 300 becomes 230 on a screen of 320, while 160 already fits. The narrower "good"
  // text stops at 117 / 2 = 58.5.
  const Case cases[] = {{20, 0, 90}, {300, 0, 230}, {160, 0, 160}, {20, 30, 58.5f}};
  for (const auto& c : cases) {
    auto& orb = build<game::Pickable>(ORB);
    orb.view()->setPosition(100, 200);
    orb.setTextPosition({c.textX, 260});
    auto& b = crossing(c.offset);
    run(60);
    ASSERT_TRUE(orb.textSprite()->isVisible());
    EXPECT_FLOAT_EQ(orb.textSprite()->x(), c.shownX) << c.textX << " " << orb.textSprite()->sequence();
    EXPECT_FLOAT_EQ(orb.textSprite()->y(), 200);
    orb.destroy();
    b.destroy();
  }
}

TEST_F(orbs, pickedOncePerTryAndWholeAgainAfterAReset) {
  listen({"pickedItem"});
  auto& orb = build<game::Pickable>(ORB);
  orb.view()->setPosition(100, 200);
  crossing(0);
  crossing(5);  // a second ball entering while the first crosses decides nothing
  run(60);
  EXPECT_EQ(pickTypes().size(), 1u);
  dispatch("endPlay");
  EXPECT_TRUE(orb.view()->isVisible());
  EXPECT_FALSE(orb.isPicked());
  EXPECT_TRUE(engine::Body::of(*orb.view())->isActive());
  // Passes outside the inner circle, so the second try gives a type that can be told from the
  // first.
  crossing(30);
  run(60);
  EXPECT_EQ(pickTypes(), (std::vector<std::string>{"PERFECT", "GOOD"}));
}

TEST_F(orbs, numberedOrbWaitsForEnoughEarlierPicks) {
  PickCount counter;
  // The port holds a plain pointer to this local, which is why it is cleared at the end of the
  // test: the context lives longer than the counter.
  context.playPorts.controller = &counter;
  listen({"pickedItem"});
  auto& second = build<game::SortedPickable>(ORB);
  second.view()->setPosition(100, 200);
  // Number 2 needs one earlier pick. With a count of 0 the first ball passes without effect, and
  // with 1 the next one collects the orb.
  EXPECT_TRUE(second.setConfig(2));
  ASSERT_NE(second.numberText(), nullptr);
  crossing(0);
  run(60);
  EXPECT_TRUE(pickTypes().empty());
  counter.count = 1;
  crossing(0);
  run(60);
  ASSERT_EQ(pickTypes().size(), 1u);
  EXPECT_EQ(heard.back().event.getObject("target"), &second);  // the wrapper is the picked object
  EXPECT_FALSE(second.numberText()->isVisible());
  second.respawn();
  EXPECT_TRUE(second.numberText()->isVisible());
  context.playPorts.controller = nullptr;
}

TEST_F(orbs, numberedOrbWithoutNumberIsPickedAtAnyTime) {
  listen({"pickedItem"});
  auto& orb = build<game::SortedPickable>(ORB);
  orb.view()->setPosition(100, 200);
  // Without setConfig the number is 0, which means that no order applies and no counter is asked.
  EXPECT_EQ(orb.number(), 0);
  crossing(0);
  run(60);
  EXPECT_EQ(pickTypes().size(), 1u);
}

TEST_F(orbs, timedOrbVanishesWhenItsDotsRunOutAndWaitsAgainAfterAReset) {
  auto& orb = build<game::TimedPickable>(timedOrb());
  orb.view()->setPosition(100, 200);
  // The dot is also the frame shown: it starts at 2 and after 11 steps reaches 13, the last frame
  // of the timer sheet.
  EXPECT_EQ(orb.dot(), 2);
  EXPECT_EQ(orb.countdown()->currentFrame(), 2);
  run(200);  // nothing runs before the launch
  EXPECT_EQ(orb.dot(), 2);
  dispatch("onStart");
  // After 76 frames ten steps of 7 are complete, so the dot is 12 and the orb is still there.
  // Frame 77 completes the last step.
  run(76);
  EXPECT_TRUE(orb.view()->isVisible());
  EXPECT_EQ(orb.dot(), 12);
  run(1);  // 11 dots of 7 frames
  EXPECT_EQ(orb.dot(), 13);
  EXPECT_FALSE(orb.view()->isVisible());
  EXPECT_FALSE(engine::Body::of(*orb.view())->isActive());
  dispatch("endPlay");
  EXPECT_EQ(orb.dot(), 2);
  EXPECT_TRUE(orb.view()->isVisible());
  EXPECT_TRUE(engine::Body::of(*orb.view())->isActive());
  // The reset also stops the clock, which waits for the next onStart.
  run(20);
  EXPECT_EQ(orb.dot(), 2);
}

TEST_F(orbs, aPickStopsTheCountdownAndHidesIt) {
  listen({"pickedItem"});
  auto& orb = build<game::TimedPickable>(timedOrb());
  orb.view()->setPosition(100, 200);
  dispatch("onStart");
  crossing(0);
  run(40);
  ASSERT_EQ(pickTypes().size(), 1u);
  // The dot at the pick depends on when the ball arrives, so it is compared with itself later and
  // not with a fixed number.
  const int dotAtPick = orb.dot();
  run(100);
  EXPECT_EQ(orb.dot(), dotAtPick);
  EXPECT_FALSE(orb.countdown()->isVisible());
}

TEST_F(orbs, aCrossingUnderwayWhenTheCountdownEndsStillPicks) {
  listen({"pickedItem"});
  auto& orb = build<game::TimedPickable>(timedOrb());
  orb.view()->setPosition(100, 200);
  dispatch("onStart");
  run(60);
  crossing(30);  // enters the orb about frame 70, leaves it about frame 87
  // Now at frame 80, past the end at 77, with the ball still inside. The orb is already hidden,
  // but the contact goes on: at 30 points below the centre the ball is within the 42-point circle
  // from about x 70.6 to 129.4. The pick comes when it leaves.
  run(20);
  ASSERT_EQ(orb.dot(), 13);
  EXPECT_FALSE(orb.view()->isVisible());
  EXPECT_TRUE(pickTypes().empty());
  run(20);
  EXPECT_EQ(pickTypes(), std::vector<std::string>{"GOOD"});
}

TEST_F(orbs, shootDrawsABoltAndHitsTheEmitter) {
  listen({"laserHit"});
  auto& orb = build<game::Pickable>(ORB);
  orb.view()->setPosition(100, 200);
  auto& emitter = app.stage().scenes().emplace<engine::Rect>(4.f, 4.f);
  emitter.setPosition(8, 400);
  // The hit is sent within the call, before any frame passes, while the lightning state lasts for
  // some frames and is over by the eighteenth.
  orb.shoot(emitter);
  EXPECT_EQ(context.playPorts.currentState, "lightning");
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].event.getObject("target"), &emitter);
  run(18);
  EXPECT_EQ(context.playPorts.currentState, "inGame");
}

}  // namespace
