/*
 * Plays tutorial slide shows with synthetic touches and counted frames, then checks the slide
 * number, the end of the show and the events sent along the way. A test builds a JSON definition,
 * opens it through the fixture and sends taps or strokes; settle() lets a slide change finish
 * before the result is read. Endings, blocks and sounds are collected in the fixture, because the
 * viewer is taken off its parent as soon as it reports its end. The last test checks stroke
 * classification without an app.
 */
#include "tutorials/tutorialHandler.hpp"

#include "core/context.hpp"
#include "support/tempFolder.hpp"
#include "support/tempResources.hpp"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

json slide(const char* img) { return {{"img", img}, {"x", 160}, {"y", 240}, {"width", 320}, {"height", 480}}; }

// Keys in extra replace the defaults at the top level, so a "slides" entry there would replace the
// whole generated list. Pictures count from one: show(3) holds s1.png, s2.png and s3.png.
json show(int slides, json extra = json::object()) {
  json definition = {{"id", "1-3"}, {"background", slide("worlds/common/background_tuto.jpg")}, {"slides", json::array()}};
  for (int i = 1; i <= slides; ++i) definition["slides"].push_back(slide(("s" + std::to_string(i) + ".png").c_str()));
  definition.update(extra);
  return definition;
}

class tutorialHandler : public ::testing::Test {
 protected:
  tutorialHandler() {
    context.openStorage(folder.path());
    app.runtime().addListener("showBlock", recorder.ownerId(), [this](const engine::Event&) {
      ++showBlocks;
      return false;
    });
    app.runtime().addListener("playSound", recorder.ownerId(), [this](const engine::Event& e) {
      sounds.push_back(e.getText("sound"));
      return false;
    });
  }

  game::TutorialHandler& open(json definition) {
    auto& viewer = game::TutorialHandler::open(context, std::move(definition));
    // Attached after the show has been opened, so an ending sent during the opening itself would
    // go uncounted. Once it has fired, the tests read the counters and leave the viewer alone.
    viewer.events().addListener("tutorialEnded", recorder.ownerId(), [this, &viewer](const engine::Event&) {
      ++endings;
      viewer.removeFromParent();
      return false;
    });
    return viewer;
  }
  void tap(float x, float y) {
    app.input().touch(0, engine::TouchPhase::BEGAN, x, y, app.now());
    app.input().touch(0, engine::TouchPhase::ENDED, x, y, app.now());
  }
  // Needs at least one point. The last point is sent as ENDED without a MOVED before it, so a
  // stroke of three points contains a single move.
  void stroke(std::vector<engine::Point> points) {
    app.input().touch(0, engine::TouchPhase::BEGAN, points.front().x, points.front().y, app.now());
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
      app.input().touch(0, engine::TouchPhase::MOVED, points[i].x, points[i].y, app.now());
    }
    app.input().touch(0, engine::TouchPhase::ENDED, points.back().x, points.back().y, app.now());
  }
  std::string shown(const game::TutorialHandler& viewer) const {
    const auto* image = viewer.shownSlide();
    return image ? image->picture() : "";
  }
  // Sixteen frames at 60 a second last about 267 ms, which covers the 12 frames of a 200 ms slide
  // change.
  void settle() { app.advance(16); }  // 200 ms of slide and 4 ms

  testing_support::TempResources resources;
  // Members are destroyed in reverse order, so the folder outlives the context whose storage lies
  // in it.
  testing_support::TempFolder folder;
  engine::App app;
  game::Context context{app};
  engine::Owner recorder;
  int showBlocks = 0;
  int endings = 0;
  std::vector<std::string> sounds;
};

TEST_F(tutorialHandler, aShowOfOneSlideEndsAtTheFirstStepForward) {
  auto& viewer = open(show(1));
  EXPECT_EQ(viewer.slideCount(), 1);
  tap(300, 450);
  EXPECT_EQ(endings, 1);
  EXPECT_EQ(showBlocks, 1);
  EXPECT_TRUE(context.databaseHelper.hasPlayedTutorial("1-3"));
  EXPECT_EQ(sounds, std::vector<std::string>{"UIbuttonPushed"});
}

TEST_F(tutorialHandler, tapZonesAndSwipesMoveBetweenSlides) {
  auto& viewer = open(show(3));
  tap(300, 450);
  EXPECT_TRUE(viewer.isAnimating());
  tap(300, 450);  // ignored while the change runs
  settle();
  EXPECT_EQ(viewer.slideNumber(), 2);
  EXPECT_EQ(shown(viewer), "s2.png");
  EXPECT_FLOAT_EQ(viewer.shownSlide()->x(), 160);
  stroke({{250, 200}, {200, 205}, {100, 210}});  // left swipe above the line: forward
  settle();
  EXPECT_EQ(viewer.slideNumber(), 3);
  stroke({{100, 200}, {200, 200}, {250, 200}});  // right swipe: back
  settle();
  EXPECT_EQ(viewer.slideNumber(), 2);
  tap(50, 450);
  settle();
  EXPECT_EQ(viewer.slideNumber(), 1);
  tap(50, 450);  // nothing before the first slide
  settle();
  EXPECT_EQ(viewer.slideNumber(), 1);
  EXPECT_EQ(endings, 0);
}

// The crooked stroke ends 50 points left and 10 down, a left swipe by its ends, but its path
// covers 410 points up and down against 50 sideways.
TEST_F(tutorialHandler, aLowSwipeIsReadAsATapAndACrookedOneChangesNothing) {
  auto& viewer = open(show(3));
  stroke({{100, 450}, {200, 450}, {300, 450}});  // below 400: its end is a tap on the next zone
  settle();
  EXPECT_EQ(viewer.slideNumber(), 2);
  // Ends left of its start, but moves more up and down than sideways.
  stroke({{200, 100}, {190, 300}, {180, 100}, {150, 110}});
  settle();
  EXPECT_EQ(viewer.slideNumber(), 2);
  stroke({{250, 300}, {240, 350}, {200, 450}, {150, 450}});  // ends as a swipe, not a tap
  settle();
  EXPECT_EQ(viewer.slideNumber(), 2);
}

TEST_F(tutorialHandler, autoskipWaitsTheTimerOrTheSlidesFramesAndGoingBackStopsIt) {
  json definition = show(3, {{"autoskip", true}});
  // Index 1 is the second slide. Its 70 frames replace the default wait of 5000 ms, which is 300
  // frames.
  definition["slides"][1]["nbFrame"] = 70;
  auto& viewer = open(definition);
  app.advance(299);  // 5000 ms by default
  EXPECT_EQ(viewer.slideNumber(), 1);
  app.advance(1 + 16);
  EXPECT_EQ(viewer.slideNumber(), 2);
  app.advance(71);
  settle();
  EXPECT_EQ(viewer.slideNumber(), 3);
  tap(50, 450);
  settle();
  EXPECT_EQ(viewer.slideNumber(), 2);
  // Longer than both this slide's 70 frames and the default 300, so a timer still running would
  // show.
  app.advance(400);
  EXPECT_EQ(viewer.slideNumber(), 2);  // no automatic advance after going back
  tap(300, 450);
  settle();
  EXPECT_EQ(viewer.slideNumber(), 3);
  app.advance(300 + 16);  // started again by the forward change
  EXPECT_EQ(endings, 1);
}

TEST_F(tutorialHandler, skipEndsTheShowEvenWithoutInputAndFromPauseSendsNoShowBlock) {
  open(show(3, {{"skippable", true}, {"allowInput", false}, {"isFromPause", true}}));
  // The same tap moves a show forward when input is allowed; here it must do nothing, while the
  // skip button below still answers.
  tap(300, 450);
  settle();
  EXPECT_EQ(endings, 0);
  tap(275, 20);
  EXPECT_EQ(endings, 1);
  EXPECT_EQ(showBlocks, 0);
}

TEST_F(tutorialHandler, aCrossFadeTakesItsOwnTime) {
  json definition = show(2);
  definition["slides"][0]["transition"] = {{"name", "fade"}, {"time", 500}};
  auto& viewer = open(definition);
  tap(300, 450);
  // The fade lasts 500 ms, or 30 frames. Sixteen frames would finish an ordinary change but not
  // this one, and the slide number moves on when the fade is over.
  app.advance(16);
  EXPECT_EQ(viewer.slideNumber(), 1);
  app.advance(16);
  EXPECT_EQ(viewer.slideNumber(), 2);
  EXPECT_FLOAT_EQ(viewer.shownSlide()->alpha(), 1);
}

TEST_F(tutorialHandler, aShowWithoutSlidesEndsAtOnce) {
  open(json{{"id", "empty"}});
  // The ending has to arrive in a frame after opening, when the listener is in place.
  app.advance(2);
  EXPECT_EQ(endings, 1);
}

// The longer axis between the two ends decides, with y growing downwards; 50 across and 50 down is
// a tie and gives no direction. Straightness adds up the whole path: 20 sideways against 4
// vertical passes, 10 against 40 fails although both ends are level.
TEST(gesture, strokesAreClassifiedByTheirEndsAndStraightnessByTheirPath) {
  EXPECT_EQ(game::classifySwipe({100, 100}, {50, 90}), "left");
  EXPECT_EQ(game::classifySwipe({100, 100}, {150, 90}), "right");
  EXPECT_EQ(game::classifySwipe({100, 100}, {90, 40}), "top");
  EXPECT_EQ(game::classifySwipe({100, 100}, {90, 160}), "bottom");
  EXPECT_EQ(game::classifySwipe({100, 100}, {150, 150}), std::nullopt);
  EXPECT_TRUE(game::isStraightStroke({{0, 0}, {10, 2}, {20, 0}}, "right"));
  EXPECT_FALSE(game::isStraightStroke({{0, 0}, {5, 20}, {10, 0}}, "right"));
}

}  // namespace
