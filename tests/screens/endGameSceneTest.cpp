/*
 * Plays the credits frame by frame and measures how long each step lasts: the roll, a pause, the
 * fade, the thank-you and, for some entries, a congratulations picture before the title screen
 * returns. The steps are timed one after the other, each count starting on the frame where the
 * previous one ended, so the checks have to stay in this order. A second test leaves the credits
 * at several moments and runs on, to show that no pending step fires afterwards.
 */
#include "screens/endGameScene.hpp"

#include "screenFixture.hpp"

#include <algorithm>

namespace {

using game::EndGameScene;
using game::MainScene;

class endGameScene : public testing_support::ScreenFixture {
 protected:
  endGameScene() {
    app.scenes().registerScene(EndGameScene::NAME, [this] { return std::make_unique<EndGameScene>(context); });
  }
  EndGameScene& enter(bool noEnd) {
    engine::SceneChange change;
    // The parameter is left out rather than set to false, so an entry after one with noEnd also
    // shows that its absence is read as false.
    if (noEnd) change.params.set("noEnd", true);
    app.scenes().gotoScene(EndGameScene::NAME, std::move(change));
    return *scene<EndGameScene>(EndGameScene::NAME);
  }
  // Frames until `done` holds, at most `limit`; -1 when it never did.
  template <class Done>
  int framesUntil(Done done, int limit = 4000) {
    // The condition is tested after each advance, so one that already holds at the call still
    // costs a frame and returns 1.
    for (int frames = 1; frames <= limit; ++frames) {
      app.advance(1);
      if (done()) return frames;
    }
    return -1;
  }
  bool heard(const std::string& sound) const { return std::ranges::find(sounds, sound) != sounds.end(); }
  // Turns a duration in milliseconds into whole frames, rounding down; the lost fraction is within
  // SLACK.
  static int framesOf(double ms) { return static_cast<int>(ms / engine::TICK_MS); }
};

constexpr int SLACK = 3;  // a transition ends on the first frame at or after its time

TEST_F(endGameScene, theRollTheThankYouAndThePictureFollowTheEntryAndTheStars) {
  struct Case {
    const char* name;
    bool noEnd;
    int earnFrom, earnCount;  // levels of the game that earn their 3 stars before the entry
    bool picture;
  };
  // One scene object for all cases: each entry follows its own parameters, not the last one's.
  constexpr Case CASES[] = {{"end of the game", false, 0, 0, true},
                            {"from the options", true, 0, 0, false},
                            {"end of the game, all but one level", false, 2, 98, true},
                            {"end of the game, every star", false, 1, 1, false},
                            {"from the options, every star", true, 0, 0, false}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    // Stars stay earned from one case to the next: the third case leaves out level 1, the fourth
    // adds just that level, and the fifth has them all without earning any. Reordering the table
    // would change its results.
    if (c.earnCount > 0) earnStars(c.earnCount, 3, c.earnFrom);
    go(MainScene::NAME);
    sounds.clear();
    EndGameScene& credits = enter(c.noEnd);
    EXPECT_EQ(credits.isNoEnd(), c.noEnd);
    EXPECT_TRUE(heard("credits"));
    engine::Group* roll = credits.roll();
    ASSERT_NE(roll, nullptr);
    EXPECT_FLOAT_EQ(roll->y(), 480);
    // At the end of the roll, y plus height comes to 240. A height of 1000 would give a top of
    // -760, and the check below asks for more than 840.
    const float top = -(roll->height() - 240);
    EXPECT_LT(top, -600) << "the roll is taller than the screen";

    // The exact comparison relies on the transition setting its end value itself on the last
    // frame.
    EXPECT_NEAR(framesUntil([&] { return roll->y() == top; }), framesOf(EndGameScene::ROLL_MS), SLACK);
    EXPECT_NEAR(framesUntil([&] { return roll->alpha() < 1; }), EndGameScene::ROLL_PAUSE_FRAMES, SLACK);
    EXPECT_EQ(credits.thanks(), nullptr);
    EXPECT_NEAR(framesUntil([&] { return credits.thanks() != nullptr; }),
                framesOf(EndGameScene::ROLL_FADE_MS) + EndGameScene::THANKS_DELAY_FRAMES, SLACK);
    EXPECT_FLOAT_EQ(roll->alpha(), 0);
    EXPECT_FLOAT_EQ(credits.thanks()->alpha(), 1);
    // The title scene still exists when the thank-you appears and is removed only after
    // THANKS_FRAMES more.
    EXPECT_NE(app.scenes().scene(MainScene::NAME), nullptr);
    EXPECT_NEAR(framesUntil([&] { return app.scenes().scene(MainScene::NAME) == nullptr; }),
                EndGameScene::THANKS_FRAMES, SLACK)
        << "the title screen is built afresh next time";

    const int fade = framesOf(EndGameScene::THANKS_FADE_MS);
    // The picture needs both an entry without noEnd and at least one star missing; the other
    // visits go from the thank-you's fade straight to the title.
    if (!c.picture) {
      EXPECT_NEAR(framesUntil([&] { return app.scenes().currentSceneName() == MainScene::NAME; }), fade, SLACK);
      EXPECT_FALSE(heard("newBlockUnlocked"));
      continue;
    }
    EXPECT_NEAR(framesUntil([&] { return credits.congratulations() != nullptr; }),
                fade + EndGameScene::PICTURE_DELAY_FRAMES, SLACK);
    EXPECT_TRUE(heard("newBlockUnlocked"));
    EXPECT_EQ(credits.congratulations()->picture(), "worlds/4/final/congratulations.jpg");
    EXPECT_NEAR(framesUntil([&] { return app.scenes().currentSceneName() == MainScene::NAME; }),
                EndGameScene::PICTURE_FRAMES, SLACK);
  }
}

TEST_F(endGameScene, leavingEarlyEndsEveryPendingStep) {
  struct Case {
    const char* name;
    int framesIn;  // into the visit when it is left
    bool backKey;  // else another screen is opened
  };
  constexpr Case CASES[] = {{"back key while rolling", 300, true},
                            {"back key in the pause after the roll", 1600, true},
                            {"another screen while the thank-you shows", 1800, false},
                            {"another screen under the picture", 2000, false}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    go(MainScene::NAME);
    // Kept to compare addresses later: a title scene that had been removed and built again would
    // not be this object.
    const engine::Scene* title = app.scenes().scene(MainScene::NAME);
    sounds.clear();
    EndGameScene& credits = enter(false);
    app.advance(c.framesIn);
    if (c.backKey) {
      EXPECT_TRUE(app.input().key("back", true));
      EXPECT_TRUE(app.input().key("back", false));
    } else {
      app.scenes().gotoScene(game::WorldSelectionScene::NAME);
    }
    wait(300);
    const std::string left = app.scenes().currentSceneName();
    EXPECT_EQ(left, c.backKey ? MainScene::NAME : game::WorldSelectionScene::NAME);
    EXPECT_EQ(credits.view().numChildren(), 0u) << "roll, thank-you, picture and backdrop are gone";
    // Sounds heard during the visit are dropped, so the check below sees only what is played after
    // leaving.
    sounds.clear();
    app.advance(3000);
    EXPECT_EQ(app.scenes().currentSceneName(), left) << "no step of the visit leads anywhere";
    EXPECT_FALSE(heard("newBlockUnlocked"));
    EXPECT_FALSE(context.postponnedEvent.isListening()) << "no frame-counted call is left";
    // Only the two early cases leave before the thank-you has removed the title scene; the later
    // two are past that step.
    if (c.framesIn < 1700) {
      EXPECT_EQ(app.scenes().scene(MainScene::NAME), title) << "the title screen was never removed";
    }
    if (c.backKey) {
      EXPECT_FALSE(app.input().key("back", true)) << "the credits no longer listen";
    }
  }
}

}  // namespace
