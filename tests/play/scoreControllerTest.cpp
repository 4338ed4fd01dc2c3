#include "play/scoreController.hpp"

#include "blocks/playerController.hpp"
#include "engine/physics/body.hpp"
#include "support/playFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class scoreController : public ::testing::Test, protected testing_support::PlayFixture {
 protected:
  void SetUp() override {
    resources.writePng("gfx/score_numbers.png", 100, 60);
    ball.body()->setActive(false);
    ball.view()->setPosition(100, 100);
    score.setDisplayGroup(&levelGroup);
    score.setPosition(200, 15);
    score.resetScore();
    score.setPlayer(ball);
    score.start(1);
  }
  // Moves the ball by (dx, 0) before each of `ticks` samples.
  void walk(float dx, int ticks) {
    for (int i = 0; i < ticks; ++i) {
      ball.view()->translate(dx, 0);
      app.advance();
    }
  }

  game::ScoreController& score = context.scoreController;
  game::Ball ball{context, levelGroup};
};

TEST_F(scoreController, theDistanceBonusShrinksWithTheDistance) {
  struct Case {
    float step;
    int ticks;
    double distance;
    long long bonus;
  };
  // Half-point steps keep the whole-point distance clear of the body's rounding.
  const Case cases[] = {{0, 3, 0, 1},        {2.5f, 1, 2, 2999},    {1.9f, 10, 0, 1},
                        {5.5f, 10, 50, 2980}, {100.5f, 75, 7500, 0}, {100.5f, 90, 9000, 0}};
  for (const auto& c : cases) {
    score.resetScore();
    app.advance();  // the first sample after a reset only records
    walk(c.step, c.ticks);
    EXPECT_DOUBLE_EQ(score.getDistance(), c.distance) << c.step;
    EXPECT_EQ(score.getDistanceScore(), c.bonus) << c.step;
  }
}

TEST_F(scoreController, orbPointsTimesTheMultipliers) {
  app.advance();
  walk(2.5f, 1);
  score.addGood();
  score.addPerfect();
  score.addPerfect();
  EXPECT_EQ(score.getGoodScore(), 500);
  EXPECT_EQ(score.getPerfectScore(), 2000);
  EXPECT_DOUBLE_EQ(score.getScore(), 500 + 2000 + 2999);
  score.addCoef(2);
  score.addCoef(std::nullopt);  // a ball outside every zone counts once
  score.addCoef(4);
  EXPECT_DOUBLE_EQ(score.getCoeficient(), 8);
  EXPECT_DOUBLE_EQ(score.getScore(), (500 + 2000 + 2999) * 8);
  score.resetScore();
  score.addCoef(4);
  score.addCoef(4);
  EXPECT_DOUBLE_EQ(score.getCoeficient(), 16);
  EXPECT_DOUBLE_EQ(score.getScore(), 16);
}

TEST_F(scoreController, theIdleClockRunsInWholeSecondsWhileTheBallCrawls) {
  app.advance(70);
  ASSERT_TRUE(ball.idleStartTime);
  const double since = *ball.idleStartTime;
  EXPECT_EQ(since, 0);  // set on the first still sample, in whole seconds of the engine clock
  walk(1.9f, 240);  // slower than the idle threshold: still idle
  EXPECT_EQ(ball.idleStartTime, since);
  EXPECT_GT(score.currentSecond() - since, game::GameConfiguration::MAX_BALL_IDLE_TIME);
  walk(2.5f, 1);
  EXPECT_FALSE(ball.idleStartTime);
}

TEST_F(scoreController, aPauseHoldsEveryIdleClock) {
  app.advance(2);
  app.runtime().dispatch(engine::Event("onPause"));
  app.advance(600);  // ten seconds held by the pause dialog
  ASSERT_TRUE(ball.idleStartTime);
  EXPECT_EQ(*ball.idleStartTime, score.currentSecond());
  app.runtime().dispatch(engine::Event("onResume"));
  EXPECT_FALSE(score.isPaused());
}

TEST_F(scoreController, theRetryHintComesOnlyWhileRunning) {
  int hints = 0;
  app.runtime().addListener("showRetryHelp", {}, [&](const engine::Event&) {
    ++hints;
    return false;
  });
  app.advance(15000 / 16);
  EXPECT_EQ(hints, 1);
  score.stop();
  app.advance(1000);
  EXPECT_EQ(hints, 1);
  walk(50.5f, 2);
  EXPECT_DOUBLE_EQ(score.getDistance(), 0);  // stopped: no sampling
}

TEST_F(scoreController, theCounterShowsSixGlyphsPaddedAtHalfAlpha) {
  engine::Group* text = score.scoreText();
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->numChildren(), 6u);  // "003000"
  EXPECT_FLOAT_EQ(text->child(0).alpha(), 0.5f);
  EXPECT_FLOAT_EQ(text->child(1).alpha(), 0.5f);
  EXPECT_FLOAT_EQ(text->child(2).alpha(), 1);
  EXPECT_FLOAT_EQ(text->child(5).alpha(), 1);
  EXPECT_FLOAT_EQ(text->child(0).x(), 115);
  EXPECT_FLOAT_EQ(text->child(2).x(), 200);  // the last digit on the position
  EXPECT_FLOAT_EQ(text->child(5).x(), 149);
  score.addPerfect();
  EXPECT_EQ(score.scoreText()->numChildren(), 6u);  // "004000", the old text gone
  EXPECT_EQ(text->parent(), nullptr);
  score.dispose();
  EXPECT_EQ(score.scoreText(), nullptr);
}

}  // namespace

namespace {

// Each step either leaves the counter alone or writes a new one; a step that changes nothing
// shown must keep the glyphs on screen.
TEST_F(scoreController, theCounterIsWrittenAgainOnlyWhenItsValueOrPlaceChanges) {
  struct Step {
    const char* what;
    std::function<void()> act;
    bool rewritten;
  };
  const std::vector<Step> steps = {
      {"a redraw of the same value", [&] { score.drawScore(); }, false},
      {"a ball that stands still", [&] { walk(0, 3); }, false},
      {"orb points", [&] { score.addGood(); }, true},
      {"another place", [&] { score.setPosition(150, 15); score.drawScore(); }, true},
      {"another group", [&] { score.setDisplayGroup(nullptr); score.drawScore(); }, true},
      {"the same again", [&] { score.drawScore(); }, false},
  };
  for (const Step& step : steps) {
    const engine::Ref<engine::Group> before = score.scoreText();
    ASSERT_TRUE(before) << step.what;
    step.act();
    EXPECT_EQ(before.get() != score.scoreText(), step.rewritten) << step.what;
    EXPECT_NE(score.scoreText()->parent(), nullptr) << step.what;
  }
}

}  // namespace
