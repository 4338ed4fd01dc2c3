/*
 * Exercises the scrolling list by replaying recorded finger gestures and running frames until it
 * comes to rest. The fixture supplies simple renderers, builds lists of numbered rows and collects
 * the names and row indexes of the events they send. The tests then follow the rendered window,
 * the damping and spring at both ends, momentum and friction, paging, and the sticky copies that
 * stand in for rows outside the window. Rows are numbered from 1, and inserting a page at the top
 * renumbers those after it.
 */
#include "ui/listView.hpp"

#include "engine/display/text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::TouchPhase;
using nlohmann::json;

// One sample of a recorded finger: y in the list's own coordinates, time in ms.
struct Sample {
  TouchPhase phase;
  float y;
  double timeMs;
};
using Gesture = std::vector<Sample>;

// Gestures use the list's own coordinates; play() adds this offset to turn them into window
// coordinates.
constexpr float TOP = 71;
constexpr float ROW = 29;

// A straight drag from `fromY` by `distance`, in `steps` moves one frame apart, then released.
Gesture straightDrag(float fromY, float distance, int steps, double stepMs = 16) {
  Gesture g{{TouchPhase::BEGAN, fromY, 0}};
  // The first move stays on the starting point, so there are steps + 1 moves. With fromY 100,
  // distance 50 and 5 steps they fall at 100, 110 and so on up to 150, at 16 to 96 ms, and the
  // release shares the time of the last one.
  for (int i = 0; i <= steps; ++i) g.push_back({TouchPhase::MOVED, fromY + distance * i / steps, stepMs * (i + 1)});
  g.push_back({TouchPhase::ENDED, fromY + distance, stepMs * (steps + 1)});
  return g;
}

class listView : public ::testing::Test {
 protected:
  game::ListViewOptions options(bool sticky = true) {
    game::ListViewOptions o;
    o.height = 320;
    o.top = TOP;
    o.rowHeight = ROW;
    o.stackableHeight = 35;
    o.maxVelocity = 60;
    o.fps = 60;
    // Counts calls, so a test can tell rows that were drawn from rows that merely exist. The
    // default name covers rows whose data has none.
    o.rowRenderer = [this](game::ListRow& row, engine::Group& view, int) {
      ++renders;
      view.emplace<engine::Text>(row.data.value("name", ""), "impact", 20.f);
    };
    if (sticky) {
      o.stackableRenderer = [](game::ListRow& row, engine::Group& view, const std::string& edge, int) {
        view.emplace<engine::Text>(row.data.value("name", "") + "@" + edge, "impact", 20.f);
      };
    }
    return o;
  }

  // Both ends are included, and numbers may be zero or negative to name rows that come before p1.
  static std::vector<game::ListRowPtr> rows(int from, int to, int meAt = -1) {
    std::vector<game::ListRowPtr> out;
    for (int i = from; i <= to; ++i) {
      json data{{"name", "p" + std::to_string(i)}};
      if (i == meAt) data["stackableCategory"] = "me";
      out.push_back(game::ListView::makeRow(data));
    }
    return out;
  }

  game::ListView& make(int count, game::ListViewOptions o) {
    // With a count of 0 the data already placed in the options is kept, which lets a test supply
    // its own rows.
    if (count > 0) o.data = rows(1, count);
    auto& list = game::ListView::newList(app, view, std::move(o));
    for (const char* name : {"scrollTop", "scrollDown", "dataRequired", "rowTouch", "stackableTouched"}) {
      list.events().addListener(name, {}, [this](const engine::Event& e) {
        fired.push_back(e.name);
        // The events carry their row under different keys; whichever is present goes into the same
        // list.
        if (e.has("index")) indexes.push_back(static_cast<int>(e.getNumber("index")));
        if (e.has("idx")) indexes.push_back(static_cast<int>(e.getNumber("idx")));
        if (e.has("rowIndx")) indexes.push_back(static_cast<int>(e.getNumber("rowIndx")));
        return false;
      });
    }
    return list;
  }

  // Plays a recorded gesture, one frame between samples, as the window would deliver it.
  void play(const Gesture& gesture) {
    // Read once, because the clock moves on with the frames run below while sample times count
    // from the start of the gesture.
    const double start = app.now();
    for (const Sample& s : gesture) {
      app.input().touch(0, s.phase, 160, TOP + s.y, start + s.timeMs);
      // No frame runs after the release, so a test can read the velocity exactly as the finger
      // left it.
      if (s.phase == TouchPhase::MOVED) app.advance(1);
    }
  }

  void settle(const game::ListView& list) {
    // Momentum and the spring back are separate states, and both must be over. The limit of 2000
    // frames ends the loop if the list never rests.
    for (int i = 0; i < 2000 && (list.velocity() != 0 || list.isBouncingBack()); ++i) app.advance(1);
  }

  static int rendered(const game::ListView& list) {
    int count = 0;
    for (int i = 1; i <= list.nbRows(); ++i) count += list.row(i)->view ? 1 : 0;
    return count;
  }

  int countFired(const std::string& name) const { return static_cast<int>(std::count(fired.begin(), fired.end(), name)); }

  engine::App app;
  engine::Group& view = app.stage().scenes().emplace<engine::Group>();
  int renders = 0;
  std::vector<std::string> fired;
  std::vector<int> indexes;
};

TEST_F(listView, aLongListRendersOnlyItsWindowAndItsEndSettlesAtTheHiddenPixels) {
  auto& list = make(100, options(false));
  // A height of 320 over rows of 29 needs 12 rows to be covered. One more is rendered, and those
  // 13 rows are 377 points tall, 57 more than fit.
  EXPECT_EQ(list.nbDisplayedRow(), 12);
  EXPECT_FLOAT_EQ(list.hiddenPixel(), 57);
  EXPECT_EQ(rendered(list), 13);
  EXPECT_EQ(renders, 13);
  // Each drag is worth 200 points plus any momentum, and the rows measure 2900 in all, so 40 drags
  // leave ample room.
  for (int i = 0; i < 40 && list.maxShownIndex() < 100; ++i) {
    play(straightDrag(280, -200, 5));
    settle(list);
    EXPECT_LE(rendered(list), 13);
  }
  play(straightDrag(280, -200, 5));  // pushed beyond the end, it springs back
  settle(list);
  EXPECT_EQ(list.maxShownIndex(), 100);
  // Rows 88 to 100 are the 13 rendered ones. Their surplus of 57 points lies above the window,
  // which puts the top of the last row at 320 - 29 = 291.
  EXPECT_EQ(list.minShownIndex(), 88);
  EXPECT_NEAR(list.aggregatedDistance(), -57, 0.5);
  EXPECT_EQ(rendered(list), 13);
  EXPECT_NEAR(list.row(100)->view->y(), 320 - ROW, 0.5);
}

TEST_F(listView, aPullBeyondTheTopIsDampedThenBouncesBackAndAsksForThePreviousPage) {
  auto& list = make(30, options(false));
  // The first step starts inside the limits and moves fully; past the top each 10 points of
  // finger travel move the rows by 2.
  play(straightDrag(100, 50, 5));
  EXPECT_EQ(countFired("scrollTop"), 1);
  // Released beyond the limit, the list springs back instead of being flung.
  EXPECT_FLOAT_EQ(list.velocity(), 0);
  EXPECT_TRUE(list.isBouncingBack());
  EXPECT_FLOAT_EQ(list.absoluteScrollPosition(), 10 + 4 * 2);
  settle(list);
  // The spring stops once its step is under 0.1 point: within 3.3 points of the top.
  EXPECT_GE(list.aggregatedDistance(), 0);
  EXPECT_LT(list.aggregatedDistance(), 3.3);
  EXPECT_EQ(countFired("scrollDown"), 0);
}

TEST_F(listView, aPushBeyondTheBottomAsksForTheNextPageOnlyWithoutALoadingRow) {
  // Fourteen rows are 406 points tall, 86 more than the window, so a push of 150 goes past the
  // end.
  auto& list = make(14, options(false));
  play(straightDrag(280, -150, 5));
  settle(list);
  EXPECT_EQ(countFired("scrollDown"), 1);
  list.showLoadingRow();
  EXPECT_EQ(list.loadingRowIdx(), 15);
  EXPECT_TRUE(list.row(15)->loading);
  // The same push again, now with the loading row in place: the count below stays at 1, so a page
  // being fetched is not requested twice.
  play(straightDrag(280, -150, 5));
  settle(list);
  EXPECT_EQ(countFired("scrollDown"), 1);
  list.hideLoadingRow();
  EXPECT_EQ(list.nbRows(), 14);
  EXPECT_EQ(list.loadingRowIdx(), -1);
}

TEST_F(listView, theReleaseSpeedTakesTheFasterEarlierSampleAndIsCapped) {
  struct Case {
    const char* what;
    Gesture gesture;
    float expected;  // points per frame at 60 frames a second
  };
  // Turns points per millisecond into points per frame: 20 points in 16 ms give about 20.8. When
  // the last step drops from 20 to 4, the earlier 20 is used; when it drops only to 12, the 12
  // stands. The fast case would reach about 104 and is held at the maximum of 60.
  const double frameMs = 1000.0 / 60;
  const Case CASES[] = {
      {"steady", {{TouchPhase::BEGAN, 300, 0}, {TouchPhase::MOVED, 300, 16}, {TouchPhase::MOVED, 280, 32},
                  {TouchPhase::MOVED, 260, 48}, {TouchPhase::ENDED, 260, 50}}, static_cast<float>(-20.0 / 16 * frameMs)},
      {"slowed at the end", {{TouchPhase::BEGAN, 300, 0}, {TouchPhase::MOVED, 300, 16}, {TouchPhase::MOVED, 280, 32},
                             {TouchPhase::MOVED, 276, 48}, {TouchPhase::ENDED, 276, 50}}, static_cast<float>(-20.0 / 16 * frameMs)},
      {"slowed a little", {{TouchPhase::BEGAN, 300, 0}, {TouchPhase::MOVED, 300, 16}, {TouchPhase::MOVED, 280, 32},
                           {TouchPhase::MOVED, 268, 48}, {TouchPhase::ENDED, 268, 50}}, static_cast<float>(-12.0 / 16 * frameMs)},
      {"too fast", {{TouchPhase::BEGAN, 300, 0}, {TouchPhase::MOVED, 300, 16}, {TouchPhase::MOVED, 200, 32},
                    {TouchPhase::ENDED, 200, 34}}, -60},
  };
  for (const Case& c : CASES) {
    auto& list = make(100, options(false));
    play(c.gesture);
    EXPECT_NEAR(list.velocity(), c.expected, 1e-3) << c.what;
    // Taken away so that the next case's finger meets just the new list.
    list.removeFromParent();
  }
}

TEST_F(listView, frictionSlowsAFlingUntilItStops) {
  // Two hundred rows are 5800 points, so a fling of about 3130 runs out before the bottom limit
  // can interfere.
  auto& list = make(200, options(false));
  play({{TouchPhase::BEGAN, 300, 0}, {TouchPhase::MOVED, 300, 16}, {TouchPhase::MOVED, 200, 32}, {TouchPhase::ENDED, 200, 34}});
  ASSERT_FLOAT_EQ(list.velocity(), -60);
  app.advance(10);
  // Friction takes 0.6 a frame, the same amount at any speed, so ten frames cost 6.
  EXPECT_NEAR(list.velocity(), -54, 1e-3);
  settle(list);
  EXPECT_FLOAT_EQ(list.velocity(), 0);
  // 60 + 59.4 + ... + 1.2 points: 99 frames of momentum, about 3029 points, about 104 rows.
  // The drag moved 100 points; then 60 + 59.4 + ... + 1.2, 99 frames of momentum.
  EXPECT_NEAR(list.absoluteScrollPosition(), -100 - 99 * (60 + 1.2) / 2, 0.01);
  EXPECT_GT(list.minShownIndex(), 100);
}

TEST_F(listView, scrollToAnIndexOutsideTheRowsAsksForDataAndScrollsTowardsOneInside) {
  auto& list = make(100, options(false));
  // The numbers just before the first row and just after the last are tried as well as a negative
  // one. The event must carry the index as it was asked for, not one moved into the range.
  for (int index : {0, 101, -3}) {
    list.scrollTo(index);
    EXPECT_FLOAT_EQ(list.velocity(), 0) << index;
  }
  EXPECT_EQ(fired, (std::vector<std::string>{"dataRequired", "dataRequired", "dataRequired"}));
  EXPECT_EQ(indexes, (std::vector<int>{0, 101, -3}));
  list.scrollTo(80);
  // Faster than the maxVelocity of 60, which therefore limits a finger's fling but not this
  // scroll.
  EXPECT_FLOAT_EQ(list.velocity(), -70);
  settle(list);
  EXPECT_EQ(list.scrollingTo(), -1);
  // The scroll need not stop with row 80 at the very top; up to six rows above it may still show.
  EXPECT_GE(list.minShownIndex(), 74);
  EXPECT_LE(list.minShownIndex(), 80);
  EXPECT_TRUE(list.row(80)->view);
  list.scrollTo(3);
  settle(list);
  EXPECT_EQ(list.minShownIndex(), 1);
}

TEST_F(listView, insertingAPageAtTheTopKeepsTheRowsWhereTheyAreAndShiftsTheWaitingCopies) {
  auto& list = make(20, options());
  list.addForcedStackables({{500, game::ListView::makeRow({{"name", "me"}, {"stackableCategory", "me"}})}});
  const float firstY = list.row(1)->view->y();
  // Fifty rows go in front, so row 1 becomes row 51 and the waiting copy moves from 500 to 550. On
  // the screen nothing moves, and the new row 50 just above the window is not rendered.
  list.insertData(rows(-49, 0));
  EXPECT_EQ(list.nbRows(), 70);
  EXPECT_EQ(list.row(51)->data["name"], "p1");
  EXPECT_EQ(list.row(51)->idx, 51);
  EXPECT_EQ(list.row(1)->data["name"], "p-49");
  EXPECT_FLOAT_EQ(list.row(51)->view->y(), firstY);
  EXPECT_FALSE(list.row(50)->view);
  EXPECT_EQ(list.minShownIndex(), 51);
  ASSERT_EQ(list.waitingForcedStackables().size(), 1u);
  EXPECT_EQ(list.waitingForcedStackables()[0].relativeIdx, 550);
}

TEST_F(listView, aForcedRowsCopyIsTakenOverByItsRowWhenItArrives) {
  auto& list = make(0, options());
  list.addData(rows(1, 50), {{500, game::ListView::makeRow({{"name", "me"}, {"stackableCategory", "me"}})}});
  ASSERT_EQ(list.bottomStackables().count("me"), 1u);
  // Kept for its address: once row 500 arrives it must hold this very view, not a newly drawn one.
  auto* copy = list.bottomStackables().at("me")->stackableView.get();
  ASSERT_TRUE(copy);
  EXPECT_FLOAT_EQ(copy->y(), 320 - ROW);
  EXPECT_FLOAT_EQ(list.bottomStackablesHeight(), ROW);
  // Nine pages, 51 to 100 up to 451 to 500. Row 500, the one marked "me", comes with the last.
  for (int page = 51; page < 500; page += 50) list.addData(rows(page, page + 49, 500));
  EXPECT_TRUE(list.waitingForcedStackables().empty());
  ASSERT_EQ(list.bottomStackables().count("me"), 1u);
  EXPECT_EQ(list.bottomStackables().at("me")->idx, 500);
  EXPECT_EQ(list.row(500)->stackableView.get(), copy);
}

TEST_F(listView, aTapOnAStickyCopyIsNotARowTap) {
  auto o = options();
  o.data = rows(1, 40, 30);
  auto& list = make(0, std::move(o));
  ASSERT_EQ(list.bottomStackables().count("me"), 1u);
  // Row 11 lies beneath the copy at this height, so a missing check would also report a row tap.
  play({{TouchPhase::BEGAN, 320 - 10, 0}, {TouchPhase::ENDED, 320 - 10, 60}});
  EXPECT_EQ(fired, (std::vector<std::string>{"stackableTouched"}));
  EXPECT_EQ(indexes, (std::vector<int>{30}));
  // Five points into the third row, since two full rows of 29 lie above it.
  play({{TouchPhase::BEGAN, 2 * ROW + 5, 0}, {TouchPhase::ENDED, 2 * ROW + 5, 60}});
  EXPECT_EQ(fired.back(), "rowTouch");
  EXPECT_EQ(indexes.back(), 3);
}

TEST_F(listView, theStickyCopyGoesWhenItsRowScrollsIntoViewAndComesBackAtTheOtherEdge) {
  auto o = options();
  o.data = rows(1, 60, 20);
  auto& list = make(0, std::move(o));
  ASSERT_EQ(list.bottomStackables().count("me"), 1u);
  list.scrollTo(20);
  settle(list);
  app.advance(2);
  EXPECT_TRUE(list.bottomStackables().empty());
  EXPECT_TRUE(list.row(20)->view);
  // Pushes on until row 20 has left through the top, so the copy must now stand at the upper edge.
  for (int i = 0; i < 10 && list.minShownIndex() <= 20; ++i) {
    play(straightDrag(280, -150, 5));
    settle(list);
  }
  app.advance(2);
  ASSERT_EQ(list.topStackables().count("me"), 1u);
  EXPECT_FLOAT_EQ(list.row(20)->stackableView->alpha(), 1);
  EXPECT_FLOAT_EQ(list.topStackablesHeight(), ROW);
}

TEST_F(listView, afterClearAllANewPageIsNotMatchedWithTheOldForcedRows) {
  auto& list = make(0, options());
  // Row 40 is beyond the 30 added, so it waits as a forced copy. After clearing, the new page
  // brings its own row 40, which must win over the old one.
  list.addData(rows(1, 30), {{40, game::ListView::makeRow({{"name", "old"}, {"stackableCategory", "me"}})}});
  list.clearAll();
  EXPECT_TRUE(list.waitingForcedStackables().empty());
  EXPECT_TRUE(list.bottomStackables().empty());
  EXPECT_EQ(list.nbRows(), 0);
  list.addData(rows(1, 45, 40));
  ASSERT_EQ(list.bottomStackables().count("me"), 1u);
  EXPECT_EQ(list.bottomStackables().at("me")->data["name"], "p40");
  // A single child shows that the copy was drawn afresh and not on top of the old text.
  EXPECT_EQ(list.bottomStackables().at("me")->stackableView->numChildren(), 1u);
}

}  // namespace

namespace {

TEST_F(listView, aDisposedListIgnoresFramesTouchesAndLateRows) {
  auto& list = make(40, options());
  // Disposed in the middle of a fling, when frames would otherwise keep moving the list.
  play({{TouchPhase::BEGAN, 300, 0}, {TouchPhase::MOVED, 300, 16}, {TouchPhase::MOVED, 200, 32}, {TouchPhase::ENDED, 200, 34}});
  ASSERT_NE(list.velocity(), 0);
  list.dispose();
  EXPECT_EQ(list.nbRows(), 0);
  EXPECT_FLOAT_EQ(list.velocity(), 0);
  list.addData(rows(1, 20, 5));  // a page that arrives late
  play(straightDrag(100, 50, 5));
  app.advance(30);
  EXPECT_TRUE(fired.empty());
  // Even the 100 points dragged before the disposal are gone from the position.
  EXPECT_FLOAT_EQ(list.absoluteScrollPosition(), 0);
}

}  // namespace

namespace {

TEST_F(listView, emptyAndHugeListsStaySound) {
  auto& empty = make(0, options());
  play(straightDrag(100, 80, 5));
  settle(empty);
  empty.scrollTo(1);
  // With no rows the pull still asks for the previous page, and row 1 counts as outside the list.
  EXPECT_EQ(fired, (std::vector<std::string>{"scrollTop", "dataRequired"}));
  empty.removeFromParent();

  auto& list = make(10, options());
  const float firstY = list.row(1)->view->y();
  // The names run from p-99999 to p0, so the marked p-60000 becomes row 40000. It lies above the
  // window, hence the copy at the top.
  list.insertData(rows(-99999, 0, -60000));
  EXPECT_EQ(list.nbRows(), 100010);
  EXPECT_EQ(list.minShownIndex(), 100001);
  EXPECT_FLOAT_EQ(list.row(100001)->view->y(), firstY);
  ASSERT_EQ(list.topStackables().count("me"), 1u);
  EXPECT_EQ(list.topStackables().at("me")->idx, 40000);
  // The ten rows that were there remain the rendered ones; the hundred thousand inserted above are
  // not drawn.
  EXPECT_EQ(rendered(list), 10);
}

}  // namespace
