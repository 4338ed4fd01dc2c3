/*
 * Plays tries that end in a lost ball and checks what the game controller does next: the
 * explosion, the reset, the count of losses, the offer of the solution and the help picture. Most
 * tests open a level, launch, and put the ball where it must die instead of waiting for it to fall
 * there. They then advance frames until "endPlay" marks the reset. Levels are copies of 1-1
 * written under other ids, because the level id decides when the offer and the help appear.
 */
#include "blocks/playerController.hpp"
#include "engine/physics/body.hpp"
#include "engine/sprite/spriteGroup.hpp"
#include "play/controllerFixture.hpp"
#include "play/levelLoader.hpp"
#include "play/scoreController.hpp"
#include "screens/confirmDialog.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <utility>

namespace {

using testing_support::ControllerFixture;
using testing_support::FakeOrb;

class gamecontrollerDeaths : public ControllerFixture, public ::testing::Test {
 protected:
  // A copy of the barrier level 1-1 under another id, with `orbs` orbs to pick.
  void writeBarrierLevel(const std::string& levelId, int orbs = 1) {
    // The file must be written before openLevel reads it. Writing an id that already exists
    // replaces that level for the rest of the test.
    nlohmann::json copy = readLevel("1-1");
    copy["nbPickable"] = orbs;
    writeLevel(1, levelId, copy);
  }
  // Loses the ball below the barrier line and waits for the reset.
  void loseByBarrier() {
    launchAndRelease();
    moveBall(160, 420);
    // An "endPlay" from an earlier try would end the wait at once, so the record is emptied first.
    // The assertion leaves only this helper; the calling test goes on.
    forget();
    ASSERT_TRUE(advanceUntil([this] { return heard("endPlay"); }, 120));
  }
};

TEST_F(gamecontrollerDeaths, anOrbShootsAtTheEmitterOnItsHalf) {
  writeBarrierLevel("1-3", 3);
  openLevel("1-3");
  launchAndRelease();
  struct Case {
    float x;
    int side;
  };
  // The stage is 320 wide and its middle belongs to the left half: x 160 uses emitter 1, x 161
  // emitter 2. `3 - side` names the other emitter. The level has three orbs and two are picked, so
  // the barrier must not open here.
  for (const Case c : {Case{160, 1}, Case{161, 2}}) {
    FakeOrb orb(c.x);
    pick(orb);
    EXPECT_EQ(level.getKillerLaserBlock(c.side)->sequence(), "hit") << c.x;
    EXPECT_NE(level.getKillerLaserBlock(3 - c.side)->sequence(), "hit") << c.x;
    advanceUntil([&] { return level.getKillerLaserBlock(c.side)->sequence() != "hit"; }, 120);
    EXPECT_EQ(level.getKillerLaserBlock(c.side)->sequence(), "red") << "back to idle while orbs remain";
  }
  EXPECT_EQ(controller.getNbPickedItem(), 2);
}

TEST_F(gamecontrollerDeaths, pickingTheLastOrbOpensTheBarrier) {
  openLevel("1-1");
  launchAndRelease();
  FakeOrb orb(100);
  pick(orb, "PERFECT");
  EXPECT_EQ(score.getPerfectScore(), 1000);
  // The emitter shows the hit first and turns green afterwards, so the test waits for the change.
  // The second emitter was not shot at, yet it has to be green as well.
  ASSERT_TRUE(advanceUntil([this] { return level.getKillerLaserBlock(1)->sequence() == "green"; }, 120));
  EXPECT_EQ(level.getKillerLaserBlock(2)->sequence(), "green");
  // The same spot that kills in the barrier tests, so surviving here is due to the orbs alone.
  moveBall(160, 420);
  app.advance(3);
  EXPECT_FALSE(ball().isDying()) << "with every orb picked the barrier line kills nobody";
}

TEST_F(gamecontrollerDeaths, theBarrierLineKillsAndTheTryResetsAfterTheExplosion) {
  openLevel("1-1");
  launchAndRelease();
  FakeOrb orb(100);
  moveBall(160, 420);
  // One frame is enough for the loss to be noticed and counted, while "endPlay" comes only later.
  // Both flags, dying and respawning, hold in between and are cleared by the reset.
  app.advance();
  EXPECT_TRUE(ball().isDying());
  EXPECT_TRUE(controller.isRespawning());
  EXPECT_EQ(controller.nbRetryOnDead(), 1);
  EXPECT_TRUE(heard("playSound", "die"));
  EXPECT_FALSE(heard("endPlay")) << "the reset waits for the explosion";
  ASSERT_TRUE(advanceUntil([this] { return heard("endPlay"); }, 120));
  EXPECT_FALSE(controller.isRespawning());
  EXPECT_FALSE(controller.isPlaying());
  EXPECT_FALSE(ball().isDying());
  EXPECT_EQ(level.getKillerLaserBlock(1)->sequence(), "red");
}

TEST_F(gamecontrollerDeaths, aLevelWithoutTheBarrierHasNoDeathLine) {
  openLevel("1-1");
  // The change is made from a level that has the barrier, so a death line left over from 1-1 would
  // kill the ball below.
  controller.loadLevel(1, "1-2");
  app.advance(41);
  ASSERT_EQ(controller.currentLevelId(), "1-2");
  launchAndRelease();
  moveBall(160, 420);
  app.advance(3);
  EXPECT_FALSE(ball().isDying());
}

TEST_F(gamecontrollerDeaths, aBallStandingStillIsLostAfterMoreThanFourSeconds) {
  openLevel("1-1");
  launchAndRelease();
  // With its body inactive the ball stays where it is, and the controller starts its idle clock.
  ball().body()->setActive(false);
  ASSERT_TRUE(advanceUntil([this] { return ball().idleStartTime.has_value(); }, 10));
  const double idleStart = *ball().idleStartTime;
  ASSERT_TRUE(advanceUntil([this] { return ball().isDying(); }, 6 * 60));
  // The seconds are whole numbers and the limit is "more than 4": a difference of 4 still lets the
  // ball live, and 5 is the first that loses it.
  EXPECT_EQ(score.currentSecond() - idleStart, 5) << "lost once more than 4 whole seconds passed";
  EXPECT_EQ(controller.nbRetryOnDead(), 1);
}

TEST_F(gamecontrollerDeaths, aHazardKillsWithoutCountingTowardTheOffer) {
  openLevel("1-1");
  launchAndRelease();
  app.runtime().dispatch(engine::Event("onBallDie").set("player", ball()));
  // Sent again before any frame passes, as when a ball touches two hazards at once. The ball is
  // already dying, so the second event must not start another explosion.
  app.runtime().dispatch(engine::Event("onBallDie").set("player", ball()));
  EXPECT_TRUE(ball().isDying());
  EXPECT_EQ(heardNamed("ballExplodeStart").size(), 1u) << "two hazards, one explosion";
  ASSERT_TRUE(advanceUntil([this] { return heard("endPlay"); }, 120));
  // The count that leads to the offer and the help stays at 0, unlike after a loss at the barrier
  // line or by standing still.
  EXPECT_EQ(controller.nbRetryOnDead(), 0);
  EXPECT_EQ(controller.help(), nullptr);
}

// A ball dropped on a spiked block dies there whether the level has orbs to pick or none. With
// none, every orb counts as picked from the start: no death line watches, and a second ball
// that falls into a hole wins the level although the first died on the spikes.
TEST_F(gamecontrollerDeaths, spikesKillTheBallWhateverTheOrbCount) {
  const auto element = [](std::initializer_list<int> shape) {
    return nlohmann::json{{"bounce", 0}, {"friction", 1}, {"shape", shape}};
  };
  const nlohmann::json spiked = {
      {"logicFile", "blocks.deathBlock"}, {"spriteSheetName", "sprites.spikes"}, {"idleAnimationName", "spikes"},
      {"width", 38}, {"height", 38}, {"draggable", false},
      {"physicsOptions",
       {element({-18, -18, 18, -18, 18, 19, -18, 19}), element({-18, -18, -18, -20, 18, -20, 18, -18}),
        element({-18, 18, 18, 18, 18, 20, -18, 20})}},
      {"childs",
       {{{"spriteSheetName", "sprites.spikes"}, {"angle", -90}, {"position", "top"}, {"idleAnimationName", "spikes"}},
        {{"spriteSheetName", "sprites.spikes"}, {"angle", 90}, {"position", "bottom"}, {"idleAnimationName", "spikes"}}}}};
  struct Case {
    int orbs;
    bool secondBall;  // one falling straight into the right-hand hole
    bool won;
  };
  // Only the last case wins: no orb is missing and one ball gets into a hole. In the third case
  // the second ball falls into the same hole, but an orb is left, so the try is lost.
  for (const Case c : {Case{1, false, false}, Case{0, false, false}, Case{1, true, false}, Case{0, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.orbs << " orbs, second ball " << c.secondBall);
    nlohmann::json spikes = readLevel("1-1");
    spikes["nbPickable"] = c.orbs;
    spikes["tileConfig"] = nlohmann::json::array({spiked});
    for (auto& row : spikes["tileMap"]) {
      // The map is emptied so that nothing but the spiked block can stop or deflect the balls.
      for (auto& cell : row) cell = 0;
    }
    // Row first, then column, in cells of 32 points: x is 4 * 32 + 16 = 144 and y is 8 * 32 + 16 =
    // 272. The value 1 stands for the single tileConfig entry, and 0 leaves a cell empty.
    spikes["tileMap"][8][4] = 1;  // centred at (144, 272)
    writeLevel(1, "1-4", spikes);
    openLevel("1-4");
    launchAndRelease();
    if (c.secondBall) addSecondBall(260, 100);
    // Straight above the block, whose upper spikes reach 20 points over its centre, to y 252. That
    // is why a death above y 260 proves the spikes did it.
    moveBall(144, 235);
    forget();
    ASSERT_TRUE(advanceUntil([this] { return ball().isDying(); }, 60));
    EXPECT_LT(ball().view()->y(), 260) << "it dies on the spikes, not further down";
    // Either ending stops the wait, so a wrong outcome fails the two checks below instead of
    // running out of frames here.
    ASSERT_TRUE(advanceUntil([this] { return heard("endPlay") || controller.isDialogShown(); }, 240));
    EXPECT_EQ(controller.isDialogShown(), c.won);
    EXPECT_EQ(heard("endPlay"), !c.won);
    // Without this the next round would not build the scene again from the rewritten level.
    leaveLevel();
  }
}

TEST_F(gamecontrollerDeaths, twoBallsOneLostPlaysOnUntilTheOtherIsLost) {
  openLevel("1-1");
  launchAndRelease();
  game::Ball& second = addSecondBall(100, 200);
  second.view()->setPosition(100, 420);
  app.advance();
  EXPECT_TRUE(second.isDying());
  EXPECT_FALSE(ball().isDying());
  // Respawning starts only when no ball is left in play, so the first loss must not touch it.
  EXPECT_FALSE(controller.isRespawning());
  app.advance(5);
  moveBall(160, 420);
  app.advance();
  EXPECT_TRUE(ball().isDying());
  EXPECT_TRUE(controller.isRespawning());
  ASSERT_TRUE(advanceUntil([this] { return heard("endPlay"); }, 120));
  // The reset drops the extra ball from the list, and the next try starts with the level's own
  // ball alone.
  EXPECT_EQ(controller.playersInPlay().size(), 1u);
}

struct OfferCase {
  const char* levelId;
  bool finishedBefore;
  int losses;
  bool offered;
};

TEST_F(gamecontrollerDeaths, theOfferOfTheDesignersSolution) {
  // The losses needed depend on the level: one is enough on 1-2, while 1-3 needs two. On 1-1 and
  // 1-11 no offer comes after 3 and 12 losses. A level finished before gets none either, even at
  // the count that brings it on 1-2.
  const OfferCase cases[] = {
      {"1-2", false, 1, true}, {"1-3", false, 1, false}, {"1-3", false, 2, true},
      {"1-2", true, 1, false}, {"1-1", false, 3, false}, {"1-11", false, 12, false},
  };
  for (const auto& c : cases) {
    writeBarrierLevel(c.levelId);
    // A stored high score is what marks the level as finished.
    if (c.finishedBefore) context.databaseHelper.persistHighScore(c.levelId, 100, 0);
    openLevel(c.levelId);
    for (int i = 0; i < c.losses; ++i) loseByBarrier();
    EXPECT_EQ(controller.freeSolutionOffer() != nullptr, c.offered) << c.levelId << " after " << c.losses;
    if (auto* box = controller.freeSolutionOffer()) box->dispatchEvent(engine::Event("cancelled"));
    // The box is closed by its answer, but the test looks for it to be gone only after a frame.
    app.advance();
    EXPECT_EQ(controller.freeSolutionOffer(), nullptr);
    // The score outlives the scene in storage, so it is deleted to keep it out of later cases with
    // the same id.
    if (c.finishedBefore) context.databaseHelper.deleteEveryThingLevel(c.levelId);
    leaveLevel();
  }
}

TEST_F(gamecontrollerDeaths, theBackKeyAnswersTheOfferNoBeforeItPauses) {
  writeBarrierLevel("1-2");
  openLevel("1-2");
  loseByBarrier();
  ASSERT_NE(controller.freeSolutionOffer(), nullptr);
  const auto pressBack = [this] {
    // A full key press, down and up, followed by a frame for the answer to take effect.
    app.input().key("back", true);
    app.input().key("back", false);
    app.advance();
  };
  pressBack();
  EXPECT_EQ(controller.freeSolutionOffer(), nullptr) << "the offer is the topmost box";
  EXPECT_FALSE(controller.isPaused());
  EXPECT_FALSE(heard("loadingSolution"));
  pressBack();
  EXPECT_TRUE(controller.isPaused()) << "then the key pauses as ever";
}

TEST_F(gamecontrollerDeaths, theOfferComesAgainAndLaysOutTheSolutionWhenConfirmed) {
  writeBarrierLevel("1-2");
  openLevel("1-2");
  loseByBarrier();
  ASSERT_NE(controller.freeSolutionOffer(), nullptr);
  controller.freeSolutionOffer()->dispatchEvent(engine::Event("cancelled"));
  loseByBarrier();
  ASSERT_NE(controller.freeSolutionOffer(), nullptr) << "one more loss brings it again";
  forget();
  controller.freeSolutionOffer()->dispatchEvent(engine::Event("confirmed"));
  EXPECT_TRUE(heard("loadingSolution"));
  // rfind with position 0 compares only the start of the string, so this asks whether the
  // serialized places begin with the solution. Further blocks may follow it.
  EXPECT_EQ(level.getSerializedBlockPosition().rfind(*level.getCurrentLevelEditorSolution(), 0), 0u)
      << "the draggable blocks stand where the solution puts them";
  app.advance();
  EXPECT_EQ(controller.freeSolutionOffer(), nullptr);
}

TEST_F(gamecontrollerDeaths, theAcceptedOfferLaysOutOnlyEntriesForBlocksThatMayMove) {
  struct Case {
    const char* solution;
    bool laidOut;
  };
  // A square's place without its y, then the fixed block's place; then the two squares' places.
  const Case cases[] = {{"id:1;x:50,id:2;x:200;y:300,id:1;x:152;y:216,id:1;x:96;y:264", true},
                        {"id:1;x:50,id:2;x:200;y:300", false}};
  for (const auto& c : cases) {
    nlohmann::json copy = readLevel("1-1");
    copy["editorSolution"] = c.solution;
    writeLevel(1, "1-2", copy);
    openLevel("1-2");
    const std::string before = level.getSerializedBlockPosition();
    // The fixed block's place is read from its view, so a move would show even if the serialized
    // string left it out.
    const auto fixedAt = [this] {
      const engine::DisplayObject& fixed = *context.levelLoader.getTile(6, 4)->view();
      return std::pair(fixed.x(), fixed.y());
    };
    const auto fixedBefore = fixedAt();
    loseByBarrier();
    ASSERT_NE(controller.freeSolutionOffer(), nullptr) << c.solution;
    forget();
    controller.freeSolutionOffer()->dispatchEvent(engine::Event("confirmed"));
    EXPECT_EQ(heard("loadingSolution"), c.laidOut) << c.solution;
    const std::string after = level.getSerializedBlockPosition();
    if (c.laidOut) {
      EXPECT_EQ(after.rfind("id:1;x:152;y:216,id:1;x:96;y:264", 0), 0u) << after;
    } else {
      EXPECT_EQ(after, before) << "nothing usable, nothing laid out";
    }
    EXPECT_EQ(fixedAt(), fixedBefore) << c.solution;
    app.advance();
    EXPECT_EQ(controller.freeSolutionOffer(), nullptr) << c.solution;
    leaveLevel();
  }
}

TEST_F(gamecontrollerDeaths, aMultiballLossPastTheThresholdStillBringsTheOffer) {
  writeBarrierLevel("1-2");
  openLevel("1-2");
  launchAndRelease();
  addSecondBall(100, 420);
  // 1-2 makes its offer at one loss, and these frames carry the count beyond that before the try
  // is over. The offer must therefore come at the threshold or above it, not only when the count
  // is equal.
  app.advance(3);  // the exploding second ball counts on every frame
  moveBall(160, 420);
  ASSERT_TRUE(advanceUntil([this] { return heard("endPlay"); }, 120));
  EXPECT_NE(controller.freeSolutionOffer(), nullptr);
  // Making the offer starts the count again from 0.
  EXPECT_EQ(controller.nbRetryOnDead(), 0);
}

TEST_F(gamecontrollerDeaths, theHelpPictureComesAfterTheFirstThreeLossesOnEarlyLevels) {
  struct HelpCase {
    const char* levelId;
    int expected;
  };
  // The last level with help and the first without. Four losses are played on each, so on 1-10 the
  // fourth shows that the picture stops after three.
  for (const auto& c : {HelpCase{"1-10", 3}, HelpCase{"1-11", 0}}) {
    writeBarrierLevel(c.levelId);
    openLevel(c.levelId);
    int seen = 0;
    for (int i = 0; i < 4; ++i) {
      loseByBarrier();
      if (controller.help()) ++seen;
      // The picture has to be gone before the next loss, or the same one would be counted twice.
      advanceUntil([this] { return controller.help() == nullptr; }, 400);
    }
    EXPECT_EQ(seen, c.expected) << c.levelId;
    EXPECT_EQ(controller.shownIngameHelp(), c.expected) << c.levelId;
    leaveLevel();
  }
}

TEST_F(gamecontrollerDeaths, aPressOnTheHelpPictureReachesNoBlockBehindIt) {
  writeBarrierLevel("1-10");
  openLevel("1-10");
  loseByBarrier();
  ASSERT_NE(controller.help(), nullptr);
  app.advance(40);  // risen: its centre near y 381
  std::vector<std::string> presses;
  app.runtime().addListener("clicked", {}, [&presses](const engine::Event& e) {
    // Only the start of a press is recorded, so the ENDED touch below cannot make the list
    // non-empty.
    if (e.getText("phase") == "began") presses.push_back(e.getText("phase"));
    return false;
  });
  struct Press {
    float y;
    bool reachesBlocks;
  };
  // y 381 is on the picture and must be held back. y 200 is well above it and must come through,
  // which shows that the picture does not block the whole screen.
  for (const Press p : {Press{381, false}, Press{200, true}}) {
    presses.clear();
    app.input().touch(0, engine::TouchPhase::BEGAN, 160, p.y, app.now());
    app.input().touch(0, engine::TouchPhase::ENDED, 160, p.y, app.now());
    EXPECT_EQ(!presses.empty(), p.reachesBlocks) << p.y;
  }
}

TEST_F(gamecontrollerDeaths, theBallAboveTheTopDropsDecorations) {
  openLevel("1-1");
  launchAndRelease();
  // The body is stopped so that gravity does not pull the ball back below the top before the
  // controller has looked at it.
  ball().body()->setActive(false);
  moveBall(160, 20);
  app.advance();
  // 1-1 has one decoration: it starts to fall at once, and no other starts until it lands.
  const auto* tile = level.getFallables().front();
  EXPECT_EQ(tile->alpha(), 1.f);
  EXPECT_TRUE(tile->isVisible());
  advanceUntil([tile] { return tile->alpha() == 0.f; }, 200);
  EXPECT_EQ(tile->alpha(), 0.f);
  // The tile fades out only after falling, so its last place has to be far down and not where it
  // started.
  EXPECT_GE(tile->y(), 150.f);
}

TEST_F(gamecontrollerDeaths, aTryOfFifteenSecondsMakesTheLaunchButtonGlowUntilTheReset) {
  openLevel("1-1");
  launchAndRelease();
  ball().body()->setActive(false);
  ball().idleStartTime.reset();
  // The event is sent by hand in place of waiting out the fifteen seconds, so this covers the
  // answer to it and not the timing.
  app.runtime().dispatch(engine::Event("showRetryHelp"));
  ASSERT_NE(controller.starLight(), nullptr);
  EXPECT_TRUE(controller.starLight()->isVisible());
  EXPECT_EQ(controller.starLight()->sequence(), "star_light");
  app.runtime().dispatch(engine::Event("onRetry"));
  EXPECT_FALSE(controller.starLight()->isVisible());
}

}  // namespace
