/*
 * Drives the cage through its hits, spikes, resets, glints and chain physics, and checks the
 * sprites, the bodies and the events it sends. Most tests report contacts directly through touch()
 * on a chosen element and then advance frames, because effects such as stopping bodies or killing
 * the ball come a frame later. One test uses a real collision instead. The fixture builds one cage
 * and one ball on first use and shares them through cage() and ballAt(); tests that loop over
 * cases build their own, so that the hit count starts at zero. Events gather in heard until a test
 * clears it.
 */
#include "blocks/cageBlock.hpp"

#include "engine/physics/body.hpp"

#include "kindFixture.hpp"
#include "play/draggableHandler.hpp"

#include <cmath>

namespace {

using game::CageBlock;

constexpr int FRAMES_PAST_WINDOW = 20;  // 333 ms: past the window and the padlocks' fall

class cageBlock : public kindTest::KindFixture {
 protected:
  // The sheets are written here, before the first cage is built, and listen() names the events
  // that the tests later count in heard.
  cageBlock() {
    using testing_support::writeSheet;
    writeSheet(resources, "worlds.4.final.cage", 500, {{"cage", 49}});
    writeSheet(resources, "worlds.4.final.quib_eye", 500, {{"quib_eye", 70, 0}});
    writeSheet(resources, "worlds.4.final.smoke", 500, {{"smoke", 10}});
    writeSheet(resources, "worlds.4.final.big_smoke", 500, {{"big_smoke", 10}});
    writeSheet(resources, "worlds.4.final.lock_bright", 500, {{"lock_bright", 68}});
    listen({"onBallDie", "gameEnded"});
  }

  // The first call builds the cage and later calls return the same one, even after destroy(), so a
  // test that needs a fresh cage calls build() itself.
  CageBlock& cage() {
    if (!built) built = &build<CageBlock>({{"logicFile", "blocks.cageBlock"}, {"ignorePosition", true}});
    return *built;
  }
  // Counted hits, each one past the window of the one before.
  void hit(int times) {
    auto& b = ballAt();
    for (int i = 0; i < times; ++i) {
      touch(cage(), b, "began", CageBlock::CAGE_ELEMENT);
      // Waiting after the contact also lets the padlock finish falling, so its final position and
      // alpha can be read as soon as hit() returns.
      app.advance(FRAMES_PAST_WINDOW);
    }
  }
  kindTest::TestBall& ballAt() {
    // The ball stands far from the cage at 160, 240, so contacts come from touch() and not from
    // the simulation.
    if (!player) player = &ball(500, 500);
    return *player;
  }
  // The index depends on the order in which the cage adds its children; a picture inserted earlier
  // shifts the helpers below.
  engine::DisplayObject& part(std::size_t index) { return cage().group()->child(index); }
  // The group's children in building order: cage, eye, the five pictures, two spikes, glint.
  engine::DisplayObject& smallLeft() { return part(2); }
  engine::DisplayObject& smallRight() { return part(3); }
  engine::DisplayObject& bigPadlock() { return part(4); }
  int heardCount(const std::string& name) const {
    int n = 0;
    for (const auto& h : heard) n += h.name == name ? 1 : 0;
    return n;
  }
  bool cageBodyOn() { return engine::Body::of(*cage().view())->isActive(); }

  CageBlock* built = nullptr;
  kindTest::TestBall* player = nullptr;
};

TEST_F(cageBlock, hangsAtTheCentreLowersTheDragAreaAndNeverOverlaps) {
  auto& c = cage();
  EXPECT_EQ(c.objectType, "Cage");
  EXPECT_FALSE(c.canOverlap());
  EXPECT_FLOAT_EQ(c.view()->x(), 160);
  EXPECT_FLOAT_EQ(c.view()->y(), 240);
  EXPECT_EQ(context.draggableHandler.getMaxLimit()->y, CageBlock::DRAG_MAX_Y);
  // An assertion that stops the test, since front() and back() below need a list that is not
  // empty.
  ASSERT_EQ(c.chains()->elements().size(), 20u);
  EXPECT_FALSE(c.chains()->elements().front()->isVisible());
  dispatch("showBlock");
  EXPECT_TRUE(c.chains()->elements().back()->isVisible());
  dispatch("hideBlock");
  EXPECT_FALSE(c.view()->isVisible());
  EXPECT_FALSE(c.chains()->elements().front()->isVisible());
}

TEST_F(cageBlock, eachHitTakesTheNextStepAndTheSixthOpensTheCageAndEndsTheGame) {
  auto& c = cage();
  // The first three hits drop one padlock each: the left one slides from x -43 to -93, the right
  // one ends at 93, and the big one sinks from y 38 to 68. The cage picture stays on frame 1 until
  // they are gone.
  hit(1);
  EXPECT_FLOAT_EQ(smallLeft().alpha(), 0);
  EXPECT_FLOAT_EQ(smallLeft().x(), -93);
  EXPECT_FLOAT_EQ(smallLeft().rotation(), -45);
  EXPECT_FLOAT_EQ(smallRight().alpha(), 1);
  hit(1);
  EXPECT_FLOAT_EQ(smallRight().x(), 93);
  EXPECT_FLOAT_EQ(smallRight().rotation(), 45);
  EXPECT_FLOAT_EQ(bigPadlock().alpha(), 1);
  hit(1);
  EXPECT_FLOAT_EQ(bigPadlock().alpha(), 0);
  EXPECT_FLOAT_EQ(bigPadlock().y(), 68);
  EXPECT_EQ(c.cageSprite()->currentFrame(), 1);
  // Hits four and five each move the cage on by a single frame and leave it stopped there.
  for (const int frame : {2, 3}) {
    hit(1);
    EXPECT_EQ(c.cageSprite()->currentFrame(), frame);
    EXPECT_FALSE(c.cageSprite()->isPlaying());
  }
  EXPECT_EQ(c.hits(), 5);
  EXPECT_EQ(heardCount("gameEnded"), 0);

  // Uses touch() rather than hit(), whose 20 frames would run past the end of the game, expected
  // after about 15.
  touch(c, ballAt(), "began", CageBlock::CAGE_ELEMENT);
  EXPECT_TRUE(c.isOpening());
  // The bodies are switched off on the frame after the contact, not within it.
  app.advance();
  EXPECT_FALSE(ballAt().body().isActive()) << "the sixth hit stops the ball";
  EXPECT_FALSE(cageBodyOn());
  // Starts at one for the frame already advanced above. The limit of 60 ends the loop if the event
  // never comes.
  int frames = 1;
  while (heardCount("gameEnded") == 0 && frames < 60) {
    EXPECT_LT(c.cageSprite()->currentFrame(), CageBlock::GAME_ENDED_FRAME);
    app.advance();
    ++frames;
  }
  EXPECT_EQ(c.cageSprite()->currentFrame(), CageBlock::GAME_ENDED_FRAME);
  EXPECT_NEAR(frames, 15, 2) << "about a quarter of a second after the hit";
  // One more second would reveal a second gameEnded.
  app.advance(60);
  EXPECT_EQ(heardCount("gameEnded"), 1) << "sent once";
}

TEST_F(cageBlock, contactsInsideTheWindowOfACountedHitAreOne) {
  struct Case {
    int framesApart;
    int counted;
  };
  // The counting window ends somewhere between these two gaps: a contact 100 ms after a counted
  // hit is swallowed, one after 200 ms counts again.
  for (const Case& k : {Case{6, 1}, Case{12, 2}}) {  // 100 ms and 200 ms
    auto& c = build<CageBlock>({{"logicFile", "blocks.cageBlock"}});
    auto& b = ball(500, 500);
    touch(c, b, "began", CageBlock::CAGE_ELEMENT);
    app.advance(k.framesApart);
    touch(c, b, "began", CageBlock::CAGE_ELEMENT);
    // The "ended" phase adds no hit in either case.
    touch(c, b, "ended", CageBlock::CAGE_ELEMENT);
    EXPECT_EQ(c.hits(), k.counted) << k.framesApart;
  }
}

TEST_F(cageBlock, theSpikesKillTheBallOneFrameLaterWithoutAHit) {
  auto& c = cage();
  touch(c, ballAt(), "began", CageBlock::SPIKES_ELEMENT);
  EXPECT_EQ(heardCount("onBallDie"), 0);
  app.advance();
  // Must stop the test on failure, because heard[0] is read next.
  ASSERT_EQ(heardCount("onBallDie"), 1);
  EXPECT_EQ(heard[0].event.getObject("player"), &ballAt());
  EXPECT_EQ(c.hits(), 0);
  EXPECT_FLOAT_EQ(smallLeft().alpha(), 1);
}

TEST_F(cageBlock, aResetBringsThePadlocksBackAndTheCountStartsAgain) {
  auto& c = cage();
  // Four hits drop the three padlocks and move the cage to frame 2, so the reset has both kinds of
  // change to undo.
  hit(4);
  dispatch("endPlay");
  EXPECT_EQ(c.hits(), 0);
  EXPECT_EQ(c.cageSprite()->currentFrame(), 1);
  for (auto* picture : {&smallLeft(), &smallRight(), &bigPadlock()}) {
    EXPECT_FLOAT_EQ(picture->alpha(), 1);
    EXPECT_FLOAT_EQ(picture->rotation(), 0);
  }
  EXPECT_FLOAT_EQ(smallLeft().x(), -43);
  EXPECT_FLOAT_EQ(bigPadlock().y(), 38);
  hit(1);
  EXPECT_FLOAT_EQ(smallLeft().alpha(), 0) << "the left padlock falls again";
  EXPECT_FLOAT_EQ(smallRight().alpha(), 1);
}

// A reset between the sixth hit and the end of the game must leave a cage the next try can hit.
TEST_F(cageBlock, aResetDuringTheOpeningClosesTheCageWithItsBody) {
  struct Case {
    const char* when;
    int framesAfterHit;
  };
  // Zero frames resets while the bodies are still active; three frames resets after they have been
  // switched off, when the cage body must be turned on again.
  for (const Case& k : {Case{"before the bodies go off", 0}, Case{"after", 3}}) {
    heard.clear();
    auto& c = build<CageBlock>({{"logicFile", "blocks.cageBlock"}});
    auto& b = ball(500, 500);
    for (int i = 0; i < CageBlock::OPENING_HIT; ++i) {
      touch(c, b, "began", CageBlock::CAGE_ELEMENT);
      // The wait is skipped after the last hit, so the reset falls exactly framesAfterHit frames
      // into the opening.
      if (i + 1 < CageBlock::OPENING_HIT) app.advance(FRAMES_PAST_WINDOW);
    }
    app.advance(k.framesAfterHit);
    dispatch("endPlay");
    // The opening needs about 15 frames to end the game, so 60 would expose an ending that the
    // reset failed to cancel.
    app.advance(60);
    EXPECT_EQ(heardCount("gameEnded"), 0) << k.when;
    EXPECT_FALSE(c.isOpening()) << k.when;
    EXPECT_TRUE(engine::Body::of(*c.view())->isActive()) << k.when;
    EXPECT_EQ(c.cageSprite()->currentFrame(), 1) << k.when;
    b.body().setActive(true);  // the launcher's part in the next try
    // A full second round proves that the count restarted at zero and that the reset cage can
    // still open.
    for (int i = 0; i < CageBlock::OPENING_HIT; ++i) {
      touch(c, b, "began", CageBlock::CAGE_ELEMENT);
      app.advance(FRAMES_PAST_WINDOW);
    }
    app.advance(30);
    EXPECT_EQ(heardCount("gameEnded"), 1) << k.when;
  }
}

TEST_F(cageBlock, glintsMoveRoundTheFourPlacesInTurn) {
  auto& c = cage();
  EXPECT_FALSE(c.glintSprite()->isVisible());
  std::vector<int> places;
  // Gives up after 20 seconds of frames, so a glint that never shows fails the comparison instead
  // of hanging the test.
  for (int frame = 0; frame < 60 * 20 && places.size() < 5; ++frame) {
    app.advance();
    // A glint stays visible over several frames, so a place is noted only when it differs from the
    // last one noted.
    if (c.glintSprite()->isVisible() && (places.empty() || places.back() != c.glintPlace())) places.push_back(c.glintPlace());
  }
  EXPECT_EQ(places, (std::vector<int>{2, 3, 4, 1, 2}));
}

// With the game's gravity, a hard real hit moves the cage; no joint of the chains gives way and
// the cage comes to rest where it hung.
TEST_F(cageBlock, aHitMovesTheCageAndItSettlesWithItsChainsWhole) {
  context.physics.setGravity({0, 40});
  auto& c = cage();
  const auto& links = c.chains()->elements();
  // Measures the distance between neighbours in list order, giving 19 values for 20 links. It
  // reads the live positions through the reference, so each call is a new snapshot.
  const auto gaps = [&links] {
    std::vector<float> each;
    for (std::size_t i = 1; i < links.size(); ++i) {
      each.push_back(std::hypot(links[i]->x() - links[i - 1]->x(), links[i]->y() - links[i - 1]->y()));
    }
    return each;
  };
  // Two waits of two seconds: the first lets the cage settle, the second shows that it no longer
  // drifts before its rest position and gaps become the baseline.
  app.advance(120);
  const engine::Point settled{c.view()->x(), c.view()->y()};
  app.advance(120);
  const engine::Point rest{c.view()->x(), c.view()->y()};
  const auto restGaps = gaps();
  EXPECT_NEAR(rest.x, 160, 1) << "it hangs where it was built";
  EXPECT_NEAR(rest.y, 240, 5);
  EXPECT_LT(std::hypot(rest.x - settled.x, rest.y - settled.y), 0.5f) << "still two seconds after it was built";

  auto& b = ballAt();
  // Left of the cage and near its resting height, so the velocity of 900 to the right carries the
  // ball into it.
  b.view()->setPosition(40, 245);
  // The game's ball filter, which the cage's mask answers.
  engine::BodyElement circle;
  circle.radius = 12;
  circle.density = 0;
  circle.filter.categoryBits = 5;
  circle.filter.maskBits = 5;
  context.physics.addBody(*b.view(), {.type = engine::BodyType::DYNAMIC, .elements = {circle}, .isBullet = true, .name = "ball"});
  b.body().setLinearVelocity({900, 0});
  float furthest = 0;
  float worstStretch = 0;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    app.advance();
    // The peak is kept frame by frame, since the cage swings back and the final position alone
    // would show no movement.
    furthest = std::max(furthest, std::hypot(c.view()->x() - rest.x, c.view()->y() - rest.y));
    const auto now = gaps();
    // The absolute difference counts links pushed together as well as links pulled apart.
    for (std::size_t i = 0; i < now.size(); ++i) worstStretch = std::max(worstStretch, std::fabs(now[i] - restGaps[i]));
  }
  // This count comes from the simulated collision, as touch() is not called in this test.
  EXPECT_EQ(c.hits(), 1);
  EXPECT_GT(furthest, 0.5f) << "the hit moves the cage";
  EXPECT_LT(worstStretch, 1.5f) << "the joints hold";
  const auto v = engine::Body::of(*c.view())->linearVelocity();
  EXPECT_LT(std::hypot(v.x, v.y), 2) << "at rest again";
  EXPECT_NEAR(c.view()->x(), rest.x, 1);
  EXPECT_NEAR(c.view()->y(), rest.y, 1);
}

TEST_F(cageBlock, destroyRemovesTheChainsAndEndsTheGlints) {
  auto& c = cage();
  // A copy, not a reference, because destroy() takes the chains away; the copied handles must then
  // read as empty.
  const auto links = c.chains()->elements();
  c.destroy();
  for (const auto& link : links) EXPECT_FALSE(link);
  // Six seconds give a glint timer that outlived the cage time to fire.
  app.advance(60 * 6);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
