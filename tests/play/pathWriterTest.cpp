/*
 * Feeds ball positions to a path writer and checks which become points and how many lines are
 * drawn from them. `at` places a ball and samples once, and the `endPlay` event turns the
 * collected points into lines in the level group. Points gather until the path is destroyed or a
 * level change or solution clears them, so the order of samples, breaks and events decides each
 * result.
 */
#include "play/pathWriter.hpp"

#include "blocks/playerController.hpp"
#include "engine/physics/body.hpp"
#include "support/playFixture.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

class pathWriter : public ::testing::Test, protected testing_support::PlayFixture {
 protected:
  void SetUp() override {
    // Inactive bodies leave the positions to the tests, so every sampled distance is exactly the
    // one written in `at`.
    ball.body()->setActive(false);
    second.body()->setActive(false);
    ball.view()->setPosition(100, 100);
    path.setPlayer(ball);
    path.setDisplayGroup(&levelGroup);
    // The lambda reads the member on each call, so a test can stop the recording midway by setting
    // `playing` to false.
    path.setIsPlaying([this] { return playing; });
  }
  void at(game::Ball& which, float x, float y) {
    which.view()->setPosition(x, y);
    path.track();
  }
  void send(const char* name) { app.runtime().dispatch(engine::Event(name)); }

  game::PathWriter& path = context.pathWriter;
  game::Ball ball{context, levelGroup};
  game::Ball second{context, levelGroup};
  bool playing = true;
};

// The distance counts from the last recorded point: after 100, 103 is dropped, 103.1 is kept, and
// 104 is only 0.9 further on. The jump to 200 is ignored because play has stopped.
TEST_F(pathWriter, recordsOnlyMovesBeyondTheMinimumDistance) {
  at(ball, 100, 100);
  at(ball, 103, 100);  // exactly 3: not beyond
  at(ball, 103.1f, 100);
  at(ball, 104, 100);
  playing = false;
  at(ball, 200, 200);
  ASSERT_EQ(path.mainPath().size(), 2u);
  EXPECT_FLOAT_EQ(path.mainPath()[1]->x, 103.1f);
}

TEST_F(pathWriter, breaksSplitTheDrawing) {
  struct Case {
    std::vector<int> steps;  // a position further on, or -1 for a break
    std::size_t lines;
  };
  const Case cases[] = {
      {{0}, 0}, {{0, 1, 2}, 2}, {{-1, 0, 1}, 1}, {{0, 1, -1}, 1}, {{0, 1, -1, -1, 2, 3}, 2}, {{0, -1, 1}, 0},
  };
  for (const auto& c : cases) {
    path.destroyPath();
    for (const int step : c.steps) {
      if (step < 0) {
        path.addBreak();
      } else {
        at(ball, 100 + 10.f * static_cast<float>(step), 100);
      }
    }
    send("endPlay");
    EXPECT_EQ(path.lineCount(), c.lines) << c.steps.size();
  }
}

TEST_F(pathWriter, drawingAgainReplacesTheDrawing) {
  at(ball, 100, 100);
  at(ball, 110, 100);
  at(ball, 120, 100);
  send("endPlay");
  // Three points make two lines, and the repeated event must leave two, not four.
  send("endPlay");
  EXPECT_EQ(path.lineCount(), 2u);
  ASSERT_NE(path.lineGroup(), nullptr);
  EXPECT_EQ(path.lineGroup()->numChildren(), 2u);
  EXPECT_FLOAT_EQ(path.lineGroup()->alpha(), game::PathWriter::GROUP_ALPHA);
  EXPECT_EQ(path.lineGroup()->parent(), &levelGroup);
}

TEST_F(pathWriter, theSecondBallHasItsOwnPathUntilTheNextSplit) {
  at(ball, 100, 100);
  path.addPlayer(second);
  at(second, 50, 50);
  at(second, 60, 50);
  path.addPlayer(second);  // a second split keeps only the newest path
  at(second, 70, 70);
  at(second, 80, 70);
  EXPECT_EQ(path.secondPath().size(), 2u);
  EXPECT_FLOAT_EQ(path.secondPath()[0]->x, 70);
  send("endPlay");
  // The first ball never moved and has a single point, so the one line comes from the second path.
  EXPECT_EQ(path.lineCount(), 1u);
}

// A death restart removes the second ball before the reset that draws the paths.
TEST_F(pathWriter, theSecondPathIsDrawnAfterItsBallHasGone) {
  // Held by pointer so that the ball can be destroyed before the drawing, which then has to rely
  // on the recorded points alone.
  auto gone = std::make_unique<game::Ball>(context, levelGroup);
  gone->body()->setActive(false);
  path.addPlayer(*gone);
  at(*gone, 50, 50);
  at(*gone, 60, 50);
  gone.reset();
  send("endPlay");
  EXPECT_EQ(path.lineCount(), 1u);
}

TEST_F(pathWriter, aLevelChangeOrASolutionRemovesTheDrawing) {
  for (const char* event : {"changingLevel", "loadingSolution"}) {
    at(ball, 100, 100);
    at(ball, 110, 100);
    send("endPlay");
    ASSERT_EQ(path.lineCount(), 1u);
    // The reference turns empty when its group is destroyed, which proves that the drawing is gone
    // and not merely forgotten by the writer.
    engine::Ref<engine::Group> group(path.lineGroup());
    send(event);
    EXPECT_EQ(path.lineCount(), 0u) << event;
    EXPECT_TRUE(path.mainPath().empty()) << event;
    EXPECT_FALSE(group) << event;
  }
}

}  // namespace
