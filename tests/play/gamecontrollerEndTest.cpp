/*
 * Plays tries to their end and checks what a win, or a lost try, leaves in the controller, the
 * score, the save and the dialog. A test opens a level, launches, picks the orb and drops the ball
 * through a hole; the next frame settles the score and the unlock, and the dialog is built once
 * the blast is over. Tests that need a new play per case first measure the finish with
 * finishScore(), then set stored bests or star thresholds around that number, which works because
 * the finish of 1-1 scores the same on each run.
 */
#include "blocks/playerController.hpp"
#include "engine/display/stage.hpp"
#include "engine/physics/body.hpp"
#include "engine/sprite/spriteGroup.hpp"
#include "play/controllerFixture.hpp"
#include "play/scoreController.hpp"
#include "support/heldLock.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using testing_support::ControllerFixture;
using testing_support::FakeOrb;
using game::formatNumber;

constexpr float HOLE_X4 = 160;  // the footer's middle opening
constexpr float HOLE_X2 = 269;

class gamecontrollerEnd : public ControllerFixture, public ::testing::Test {
 protected:
  // Picks the level's one orb, then lets the ball leave through the hole at x.
  void finishThrough(float x) {
    // The orb has to be picked before the ball is moved: a ball that leaves with an orb unpicked
    // resets the try and no dialog comes. moveBall() only places the ball, so the last advance()
    // is the frame in which the controller finds it gone.
    launchAndRelease();
    app.advance(5);
    pick(orb);
    moveBall(x, 530);
    app.advance();
  }
  void waitForDialog() {
    ASSERT_TRUE(advanceUntil([this] { return controller.endLevelDialog().isBuilt(); }, 120));
  }

  FakeOrb orb{100};
};

// Two moments are checked. Right after the exit frame the score, the unlock of 1-2, the blast and
// the combo are there but the dialog is not; once it is built the combo is gone and the result can
// be read from its infos.
TEST_F(gamecontrollerEnd, oneBallThroughTheFourHole) {
  openLevel("1-1");
  finishThrough(HOLE_X4);
  EXPECT_TRUE(heard("levelEnded"));
  EXPECT_TRUE(heard("playSound", "blast"));
  EXPECT_TRUE(heard("playSound", "combo4"));
  EXPECT_EQ(controller.blastAnimation()->sequence(), "blast_x4");
  EXPECT_EQ(controller.blastAnimation()->y(), 430);
  ASSERT_NE(controller.comboAnimation(), nullptr);
  EXPECT_EQ(controller.comboAnimation()->sequence(), "x4_combo");
  EXPECT_EQ(controller.comboAnimation()->xScale(), 2);
  EXPECT_TRUE(controller.isDialogShown());
  EXPECT_FALSE(controller.isPlaying());
  EXPECT_EQ(score.getCoeficient(), 4);
  EXPECT_TRUE(context.databaseHelper.isLevelUnlocked("1-2")) << "the next level opens at once";
  EXPECT_FALSE(controller.endLevelDialog().isBuilt()) << "the dialog waits for the blast";
  waitForDialog();
  EXPECT_EQ(controller.comboAnimation(), nullptr);
  const auto& infos = *controller.endLevelDialog().infos();
  EXPECT_EQ(infos.levelId, "1-1");
  EXPECT_EQ(infos.score, score.getScore());
  EXPECT_EQ(infos.previousHighScore, 0);
  EXPECT_FALSE(infos.lastOfWorld);
  const std::string positions = level.getSerializedBlockPosition();
  // The dialog's meta joins the block positions and the stars with an underscore: positions
  // id:1;x:8;y:8 with 2 stars would give id:1;x:8;y:8_2.
  EXPECT_EQ(infos.meta, positions + "_" + std::to_string(infos.stars));
  EXPECT_EQ(context.databaseHelper.getHighScore("1-1"), formatNumber(score.getScore()));
  EXPECT_EQ(context.databaseHelper.getLevelSolution("1-1"), positions);
  EXPECT_EQ(context.databaseHelper.getNbStars("1-1"), std::to_string(infos.stars));
  // The controller has moved on to the new best, while the dialog's infos keep the one from before
  // this win, 0 here.
  EXPECT_EQ(controller.previousHighScore(), score.getScore());
}

// Another program reading the save as the level ends: the best run and the next level's unlock
// are kept for the run and reach the file once it is free, never lost.
TEST_F(gamecontrollerEnd, aBestRunMadeWhileAnotherProgramHoldsTheSaveIsWrittenLater) {
  const auto documents = resources.path() / "documents";
  // The SELECT inside an open BEGIN keeps a read lock on the database until release(), so it has
  // to be taken before the try ends. The run's writes then wait in memory, which hasUnsaved()
  // shows.
  testing_support::HeldLock holder(documents / "data.db", "BEGIN; SELECT count(*) FROM storage");
  ASSERT_TRUE(holder.holding());
  openLevel("1-1");
  finishThrough(HOLE_X4);
  waitForDialog();
  const std::string best = formatNumber(score.getScore());
  EXPECT_EQ(context.databaseHelper.getHighScore("1-1"), best);
  EXPECT_TRUE(context.databaseHelper.isLevelUnlocked("1-2"));
  EXPECT_TRUE(context.keyValueStorage.hasUnsaved());
  holder.release();
  EXPECT_TRUE(context.keyValueStorage.retryUnsaved());
  engine::EventDispatcher runtime;
  // A second storage opened on the same folder reads what has reached the file; asking context
  // could show values that are only kept in memory.
  game::KeyValueStorage reader{runtime};
  ASSERT_TRUE(reader.openReadOnly(documents));
  EXPECT_EQ(reader.getData("level-score-1-1"), best);
  EXPECT_EQ(reader.getData("level-solution-1-1"), level.getSerializedBlockPosition());
  EXPECT_EQ(reader.getData("level-isLocked-1-2"), "false");
}

TEST_F(gamecontrollerEnd, orbsLeftAndAHoleResetTheTryWithoutADialog) {
  openLevel("1-2");  // no barrier: the ball may leave with its orb unpicked
  launchAndRelease();
  moveBall(HOLE_X4, 530);
  app.advance();
  EXPECT_TRUE(heard("endPlay"));
  EXPECT_TRUE(heard("playSound", "blast"));
  EXPECT_FALSE(controller.isDialogShown());
  app.advance(60);
  EXPECT_FALSE(controller.endLevelDialog().isBuilt());
  EXPECT_FALSE(context.databaseHelper.isLevelUnlocked("1-3"));
}

TEST_F(gamecontrollerEnd, twoBallsMultiplyBothHolesAndShowNoCombo) {
  openLevel("1-1");
  launchAndRelease();
  game::Ball& second = addSecondBall(100, 200);
  pick(orb);
  // This ball leaves through the two hole while the first still plays, so the try goes on. The
  // first then leaves through the four hole and the holes multiply: 2 * 4 = 8.
  second.view()->setPosition(HOLE_X2, 530);
  app.advance();
  EXPECT_FALSE(heard("levelEnded")) << "one ball still plays";
  moveBall(HOLE_X4, 530);
  app.advance();
  EXPECT_TRUE(heard("levelEnded"));
  EXPECT_EQ(score.getCoeficient(), 8);
  EXPECT_EQ(controller.comboAnimation(), nullptr);
  waitForDialog();
}

TEST_F(gamecontrollerEnd, aBallOutsideEveryZoneCountsOnce) {
  openLevel("1-1");
  // x = 5 is in no scoring zone: the coefficient stays 1 and there is no blast, so the dialog is
  // already built after the exit frame.
  finishThrough(5);
  EXPECT_EQ(score.getCoeficient(), 1);
  EXPECT_EQ(controller.comboAnimation(), nullptr);
  EXPECT_TRUE(controller.endLevelDialog().isBuilt()) << "no blast to wait for";
}

// The one-orb finish of 1-1 through the four hole, whose score is the same on every run, up to
// the dialog; false when the dialog did not open.
bool playFinish(ControllerFixture& run) {
  run.openLevel("1-1");
  run.launchAndRelease();
  run.app.advance(5);
  FakeOrb orb(100);
  run.pick(orb);
  run.moveBall(HOLE_X4, 530);
  run.app.advance();
  return run.advanceUntil([&run] { return run.controller.endLevelDialog().isBuilt(); }, 120);
}

double finishScore() {
  ControllerFixture run;
  playFinish(run);
  return run.score.getScore();
}

TEST(gamecontrollerEndRuns, starsCountOnlyThresholdsTheScoreExceeds) {
  const double s = finishScore();
  ASSERT_GT(s, 10);
  struct Case {
    std::vector<double> stars;
    int expected;
  };
  // A threshold equal to the score earns nothing. With s = 12 the rows read {3, 12, 24}, one star;
  // {3, 11, 24}, two; {11, 11, 11}, three; {12, 12, 12}, none.
  const Case cases[] = {{{s / 4, s, s * 2}, 1}, {{s / 4, s - 1, s * 2}, 2}, {{s - 1, s - 1, s - 1}, 3}, {{s, s, s}, 0}};
  for (const auto& c : cases) {
    ControllerFixture run;
    nlohmann::json copy = run.readLevel("1-1");
    copy["stars"] = c.stars;
    run.writeLevel(1, "1-1", copy);
    ASSERT_TRUE(playFinish(run));
    ASSERT_EQ(run.score.getScore(), s);
    EXPECT_EQ(run.controller.endLevelDialog().infos()->stars, c.expected) << c.stars[0] << " " << c.stars[1];
  }
}

TEST(gamecontrollerEndRuns, onlyABetterScoreIsStored) {
  const double s = finishScore();
  struct Case {
    double stored;
    bool replaced;
  };
  // An equal score does not replace the stored one. The solution goes with the score: both are
  // replaced or both are kept.
  for (const Case c : {Case{s + 1, false}, Case{s, false}, Case{s - 1, true}}) {
    ControllerFixture run;
    run.context.databaseHelper.persistHighScore("1-1", c.stored, 0);
    run.context.databaseHelper.setOrUpdateSolution("1-1", "id:1;x:8;y:8");
    ASSERT_TRUE(playFinish(run));
    EXPECT_EQ(run.controller.endLevelDialog().infos()->previousHighScore, c.stored);
    EXPECT_EQ(run.context.databaseHelper.getHighScore("1-1"), formatNumber(c.replaced ? s : c.stored)) << c.stored;
    EXPECT_EQ(run.context.databaseHelper.getLevelSolution("1-1") != "id:1;x:8;y:8", c.replaced) << c.stored;
  }
}

// A stored best that reads as no number is no best: the next win replaces the whole run.
TEST(gamecontrollerEndRuns, anUnreadableBestIsReplacedByTheNextWin) {
  const double s = finishScore();
  // Some of these could pass for numbers: no score is greater than NaN, and 1e999 is beyond a
  // double's range, so a plain comparison with either could keep out every later win.
  for (const char* stored : {"abc", "", "NaN", "1e999", "nil"}) {
    ControllerFixture run;
    run.context.keyValueStorage.addData("level-score-1-1", stored);
    run.context.keyValueStorage.addData("level-nbStar-1-1", "x");
    run.context.databaseHelper.setOrUpdateSolution("1-1", "id:1;x:8;y:8");
    ASSERT_TRUE(playFinish(run));
    const int stars = run.controller.endLevelDialog().infos()->stars;
    EXPECT_EQ(run.context.databaseHelper.getHighScore("1-1"), formatNumber(s)) << stored;
    EXPECT_EQ(run.context.databaseHelper.getNbStars("1-1"), std::to_string(stars)) << stored;
    EXPECT_EQ(run.context.databaseHelper.getLevelSolution("1-1"), run.level.getSerializedBlockPosition()) << stored;
  }
}

TEST_F(gamecontrollerEnd, theLastLevelOfAWorldOpensTheNextWorld) {
  // 1-25 gets the definition of 1-1, so the same one-orb finish works there.
  writeLevel(1, "1-25", readLevel("1-1"));
  openLevel("1-25");
  finishThrough(HOLE_X4);
  EXPECT_TRUE(context.databaseHelper.isLevelUnlocked("2-1"));
  EXPECT_EQ(context.gameConfiguration.runtimeConfiguration.newWorldUnlocked, 2);
  waitForDialog();
  EXPECT_TRUE(controller.endLevelDialog().infos()->lastOfWorld);
}

TEST_F(gamecontrollerEnd, closingTheDialogThenNextLoadsTheNextLevelInPlace) {
  openLevel("1-1");
  finishThrough(HOLE_X4);
  waitForDialog();
  forget();
  const engine::Point next{196, 425};  // the dialog's next button
  // The tap needs both phases on the button: BEGAN alone leaves the dialog open, ENDED closes it
  // and starts the change to 1-2.
  app.input().touch(0, engine::TouchPhase::BEGAN, next.x, next.y, app.now());
  EXPECT_TRUE(controller.isDialogShown()) << "only a completed tap closes the dialog";
  app.input().touch(0, engine::TouchPhase::ENDED, next.x, next.y, app.now());
  EXPECT_TRUE(heard("changingLevel"));
  EXPECT_EQ(context.gameConfiguration.runtimeConfiguration.currentLevel, "1-2");
  EXPECT_EQ(controller.currentLevelId(), "1-2");
  EXPECT_FALSE(controller.endLevelDialog().isBuilt());
  app.advance(41);
  EXPECT_TRUE(scene().playGroup()->isVisible());
}

TEST_F(gamecontrollerEnd, retryFromTheDialogStartsAFreshTry) {
  openLevel("1-1");
  finishThrough(HOLE_X4);
  waitForDialog();
  app.runtime().dispatch(engine::Event("endDialogClosed"));
  app.runtime().dispatch(engine::Event("onRetry"));
  EXPECT_EQ(controller.getNbPickedItem(), 0);
  EXPECT_EQ(orb.respawned, 1);
  EXPECT_EQ(score.getGoodScore(), 0);
  EXPECT_EQ(score.getCoeficient(), 1);
  launchAndRelease();
  EXPECT_TRUE(controller.isPlaying());
}

TEST_F(gamecontrollerEnd, theEndOfTheGame) {
  app.scenes().registerScene("endGameScene", [] { return std::make_unique<engine::Scene>(); });
  openLevel("1-1");
  launchAndRelease();
  app.runtime().dispatch(engine::Event("gameEnded"));
  EXPECT_TRUE(context.databaseHelper.hasEndedGame());
  app.advance(60);
  EXPECT_FALSE(heard("onMustClear"));
  app.advance(61);
  EXPECT_TRUE(heard("onMustClear"));
  EXPECT_TRUE(heard("playSound", "endGame"));
  EXPECT_EQ(tutorials.opened, std::vector<std::string>{"the_end"});
  EXPECT_EQ(scene().ball(), nullptr) << "the play is freed behind the story";
  // Drops the sounds heard so far, so that the mainTheme check covers the story's end, the scene
  // change and the purge.
  forget();
  tutorials.finish();
  app.advance();
  EXPECT_EQ(app.scenes().currentSceneName(), "endGameScene");
  app.scenes().purgeScene(game::LevelScene::NAME);
  EXPECT_FALSE(heard("playSound", "mainTheme")) << "no main theme after the story";
  EXPECT_FALSE(controller.isGameEnded);
}

}  // namespace
