/*
 * Sends hand-made touches and keys through an App's input and checks which listeners hear them and
 * in what order. The touch tests build a Scene, whose squares and optional global listener append
 * "name:phase" to one shared list, so comparing that list checks receivers and order together. A
 * listener's return value says whether it claims the event, which decides if the search goes on to
 * objects below and then to the global listeners.
 */
#include "engine/app/app.hpp"
#include "engine/display/shapes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::TouchPhase;

struct Scene {
  engine::App app;
  std::vector<std::string> calls;

  // The listener keeps this and the bare name pointer, so the Scene must not move and the name
  // must outlive it, as string literals do.
  engine::Rect& square(const char* name, float x, float y, bool handles) {
    auto& r = app.stage().emplace<engine::Rect>(40.f, 40.f);
    r.setPosition(x, y);
    r.events().addListener("touch", r.ownerId(), [this, name, handles](const engine::Event& e) {
      calls.push_back(std::string(name) + ":" + e.getText("phase"));
      return handles;
    });
    return r;
  }
  // Answers false, so it records without claiming; it hears only what no object handled.
  void listenGlobally() {
    app.runtime().addListener("touch", {}, [this](const engine::Event& e) {
      calls.push_back("global:" + e.getText("phase"));
      return false;
    });
  }
};

TEST(input, theTopmostObjectThatHandlesTheTouchStopsIt) {
  Scene s;
  s.listenGlobally();
  s.square("bottom", 100, 100, true);
  s.square("top", 110, 110, false);  // overlaps, listens, does not handle
  s.app.input().touch(0, TouchPhase::BEGAN, 105, 105, 0);
  EXPECT_EQ(s.calls, (std::vector<std::string>{"top:began", "bottom:began"}));
  s.calls.clear();
  // (300, 300) lies outside both squares and no focus was set, so bottom's claim on the began
  // phase does not bring it the end.
  s.app.input().touch(0, TouchPhase::ENDED, 300, 300, 0);
  EXPECT_EQ(s.calls, (std::vector<std::string>{"global:ended"}));
}

TEST(input, anUnhandledTouchReachesTheGlobalListenersWithItsStart) {
  Scene s;
  double xStart = -1;
  s.app.runtime().addListener("touch", {}, [&](const engine::Event& e) {
    xStart = e.getNumber("xStart");
    return false;
  });
  s.square("passive", 100, 100, false);
  s.app.input().touch(0, TouchPhase::BEGAN, 100, 100, 0);
  // The move has left the 40-point square, yet xStart must still be 100, where the finger went
  // down, not 150.
  s.app.input().touch(0, TouchPhase::MOVED, 150, 100, 0);
  EXPECT_EQ(xStart, 100);
}

TEST(input, focusSendsEveryLaterPhaseToOneObject) {
  Scene s;
  s.listenGlobally();
  auto& dragged = s.square("dragged", 100, 100, true);
  s.square("other", 200, 200, true);
  s.app.input().touch(0, TouchPhase::BEGAN, 100, 100, 0);
  s.app.input().setFocus(&dragged, 0);
  // This point lies over "other", but focus sends it to "dragged". The focus goes with the ended
  // phase, so the next began is hit-tested again and finds "other".
  s.app.input().touch(0, TouchPhase::MOVED, 200, 200, 0);
  s.app.input().touch(0, TouchPhase::ENDED, 200, 200, 0);
  s.app.input().touch(0, TouchPhase::BEGAN, 200, 200, 0);
  EXPECT_EQ(s.calls, (std::vector<std::string>{"dragged:began", "dragged:moved", "dragged:ended",
                                               "other:began"}));
}

TEST(input, invisibleObjectsTakeTouchesOnlyWhenHitTestable) {
  Scene s;
  auto& hidden = s.square("hidden", 100, 100, true);
  hidden.setVisible(false);
  s.app.input().touch(0, TouchPhase::BEGAN, 100, 100, 0);
  hidden.setHitTestable(true);
  // Finger 0 is still down, so a second finger supplies the fresh began phase; it alone may leave
  // an entry.
  s.app.input().touch(1, TouchPhase::BEGAN, 100, 100, 0);
  EXPECT_EQ(s.calls, (std::vector<std::string>{"hidden:began"}));
}

TEST(input, rotatedAndNestedObjectsAreHitInTheirOwnShape) {
  Scene s;
  auto& group = s.app.stage().emplace<engine::Group>();
  group.setPosition(160, 240);
  group.setRotation(45);
  auto& bar = group.emplace<engine::Rect>(100.f, 10.f);
  int hits = 0;
  bar.events().addListener("touch", bar.ownerId(), [&](const engine::Event&) { return ++hits > 0; });
  // Both points are about 42 points from the group's origin: the first along the 100-point length,
  // the second far outside the 10-point thickness. Without the rotation both would miss.
  s.app.input().touch(0, TouchPhase::BEGAN, 160 + 30, 240 + 30, 0);  // along the diagonal
  s.app.input().touch(0, TouchPhase::BEGAN, 160 + 30, 240 - 30, 0);  // across it
  EXPECT_EQ(hits, 1);
}

TEST(input, disabledInputStartsNoTouchButLetsOneInProgressFinish) {
  Scene s;
  s.square("held", 100, 100, true);
  s.app.input().touch(0, TouchPhase::BEGAN, 100, 100, 0);
  s.app.input().setEnabled(false);
  s.app.input().touch(1, TouchPhase::BEGAN, 100, 100, 0);
  s.app.input().touch(1, TouchPhase::ENDED, 100, 100, 0);
  s.app.input().touch(0, TouchPhase::ENDED, 100, 100, 0);
  EXPECT_EQ(s.calls, (std::vector<std::string>{"held:began", "held:ended"}));
}

TEST(input, aSeriesOfTapsBegunWhileDisabledIsRefusedUntilTheFingersRest) {
  Scene s;
  s.square("button", 100, 100, true);
  auto& input = s.app.input();
  input.setEnabled(false);
  input.touch(0, TouchPhase::BEGAN, 100, 100, 0);
  input.touch(0, TouchPhase::ENDED, 100, 100, 50);
  input.enableWhenQuiet(300);
  // Presses come 100 ms apart, and each refused one restarts the 300 ms wait. Were it counted from
  // the first press at 0, the one at 300 would get through; as it is, the last at 700 makes 1000
  // the first accepted time.
  for (double t = 100; t <= 700; t += 100) {  // the series goes on after input is back
    input.touch(0, TouchPhase::BEGAN, 100, 100, t);
    input.touch(0, TouchPhase::ENDED, 100, 100, t + 50);
  }
  EXPECT_TRUE(s.calls.empty());
  input.touch(0, TouchPhase::BEGAN, 100, 100, 1000);  // 300 ms after the last press
  input.touch(0, TouchPhase::ENDED, 100, 100, 1050);
  EXPECT_EQ(s.calls, (std::vector<std::string>{"button:began", "button:ended"}));

  s.calls.clear();
  input.enableWhenQuiet(300);  // no touch was refused: the first one counts
  input.touch(0, TouchPhase::BEGAN, 100, 100, 1100);
  EXPECT_EQ(s.calls, std::vector<std::string>{"button:began"});
}

TEST(input, backKeyEventsGoToTheBusAndAnswerWhetherClaimed) {
  engine::App app;
  std::vector<std::string> phases;
  app.runtime().addListener("key", {}, [&](const engine::Event& e) {
    phases.push_back(e.getText("keyName") + ":" + e.getText("phase"));
    return e.getText("keyName") == "back";
  });
  EXPECT_TRUE(app.input().key("back", true));
  EXPECT_FALSE(app.input().key("a", false));
  EXPECT_EQ(phases, (std::vector<std::string>{"back:down", "a:up"}));
}

}  // namespace
