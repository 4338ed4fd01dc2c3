#include "ui/springBoard.hpp"

#include "core/context.hpp"
#include "engine/display/shapes.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::TouchPhase;
using nlohmann::json;

// The board's y in the window. A zone's y counts from here, so a touch at 240 is at -25 on the
// board.
constexpr float ORIGIN_Y = 265;

class springBoard : public ::testing::Test {
 protected:
  game::SpringBoard& makeBoard(int pages) {
    auto& board = game::SpringBoard::newSpringBoard(
        app, context.tools,
        {.x = 0, .y = ORIGIN_Y, .superGroup = &view, .pageSpace = 260, .showPages = true,
         .pagesConfiguration = game::PageDotsConfiguration{"worlds/page.png", 16, 14, 0, 160, 152}});
    for (int page = 1; page <= pages; ++page) addPage(board, page);
    board.events().addListener("springBoardPageChanged", {}, [this](const engine::Event& e) {
      arrivals.push_back(static_cast<int>(e.getNumber("page")));
      return false;
    });
    board.events().addListener("elementTouched", {}, [this](const engine::Event& e) {
      tapped.push_back(e.getJson("touchable")->value("name", ""));
      return false;
    });
    board.setEventListener();
    return board;
  }

  engine::Rect& addPage(game::SpringBoard& board, int page, std::optional<json> zone = std::nullopt) {
    auto& rect = board.emplace<engine::Rect>(320, 100);
    // Set before the object is handed over: the position is taken as relative to its page, and
    // adding it shifts it by the pages before.
    rect.setPosition(160, 0);
    board.addDisplayObject(rect, page, std::move(zone));
    return rect;
  }

  // One finger from x to x + distance in even steps, released `durationMs` after the press.
  void drag(float fromX, float distance, double durationMs, bool release = true) {
    // No frame runs during a drag, so app.now() stays at this value and a caller that keeps the
    // finger down can time its own release from it.
    const double start = app.now();
    app.input().touch(0, TouchPhase::BEGAN, fromX, ORIGIN_Y, start);
    constexpr int STEPS = 5;
    for (int i = 1; i <= STEPS; ++i) {
      app.input().touch(0, TouchPhase::MOVED, fromX + distance * i / STEPS, ORIGIN_Y, start + durationMs * i / STEPS);
    }
    if (release) app.input().touch(0, TouchPhase::ENDED, fromX + distance, ORIGIN_Y, start + durationMs);
  }

  // Two seconds at 60 frames a second.
  void settle() { app.advance(120); }

  engine::App app;
  game::Context context{app};
  engine::Group& view = app.stage().scenes().emplace<engine::Group>();
  std::vector<int> arrivals;
  std::vector<std::string> tapped;
};

// Pages 260 apart, each 320 wide: at rest a neighbour's edge would lie over the page shown.
TEST_F(springBoard, atRestOnlyTheCurrentPageShowsAndWhileMovingEveryPage) {
  auto& board = makeBoard(3);
  const auto shown = [&board] {
    std::vector<int> pages;
    for (int page = 1; page <= 3; ++page) {
      if (board.pageElements(page).front()->isVisible()) pages.push_back(page);
    }
    return pages;
  };
  EXPECT_EQ(shown(), std::vector<int>{1});
  drag(200, -140, 600, false);
  EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3})) << "a drag shows the neighbours coming";
  app.input().touch(0, TouchPhase::ENDED, 60, ORIGIN_Y, app.now() + 600);
  app.advance(2);
  EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3})) << "and the slide";
  settle();
  ASSERT_EQ(board.currentPage(), 1);
  EXPECT_EQ(shown(), std::vector<int>{2});
  board.changePage(0);
  settle();
  EXPECT_EQ(shown(), std::vector<int>{1});
}

TEST_F(springBoard, aReleaseTurnsThePageOrSnapsBackByDistanceAndTime) {
  struct Case {
    float distance;
    double durationMs;
    int expectedPage;  // 0-based, from the middle page 2
  };
  // Up to 300 ms a short flick is enough: 33 points turn the page, 30 do not. A slower drag has to
  // go much further, with 129 points in 301 ms still snapping back and 140 in 600 ms turning.
  const Case CASES[] = {
      {-40, 250, 3},  {-30, 250, 2}, {-140, 600, 3}, {-120, 600, 2},
      {40, 250, 1},   {140, 600, 1}, {-33, 300, 3},  {-129, 301, 2},
  };
  for (const Case& c : CASES) {
    arrivals.clear();
    auto& board = makeBoard(5);
    board.changePage(2);
    settle();
    drag(160, c.distance, c.durationMs);
    settle();
    EXPECT_EQ(board.currentPage(), c.expectedPage) << c.distance << " in " << c.durationMs;
    EXPECT_FLOAT_EQ(board.x(), -260.f * static_cast<float>(c.expectedPage)) << c.distance;
    // Just the last arrival counts here, since the change to the middle page has already reported
    // one.
    EXPECT_EQ(arrivals.back(), c.expectedPage + 1);
    // Each case has its own board, and the old one must no longer react to the next drag.
    board.dispose();
  }
}

TEST_F(springBoard, beyondTheFirstAndLastPagesTheBoardResistsAndAlwaysSnapsBack) {
  struct Case {
    int page;
    float distance;
    double durationMs;
  };
  const Case CASES[] = {{0, 200, 100}, {0, 200, 900}, {0, 40, 200}, {4, -200, 100}, {4, -200, 900}};
  for (const Case& c : CASES) {
    auto& board = makeBoard(5);
    board.changePage(c.page);
    settle();
    const float before = board.x();
    drag(160, c.distance, c.durationMs, false);
    // Beyond the ends the board follows a fifth of the finger's way, so 200 points move it by 40.
    // This is read while the finger is still down, before the snap back.
    EXPECT_FLOAT_EQ(board.x(), before + 0.2f * c.distance) << c.page << " " << c.distance;
    app.input().touch(0, TouchPhase::ENDED, 160 + c.distance, ORIGIN_Y, app.now() + c.durationMs);
    settle();
    EXPECT_EQ(board.currentPage(), c.page);
    EXPECT_FLOAT_EQ(board.x(), before);
    board.dispose();
  }
}

TEST_F(springBoard, aFlickThatEndsResistedSnapsBack) {
  auto& board = makeBoard(5);
  const double start = app.now();
  // The finger first goes 100 points left and then comes to rest 40 right of its start. Quick and
  // long enough for a flick, the gesture still must not turn a page because it ends past the first
  // one.
  app.input().touch(0, TouchPhase::BEGAN, 160, ORIGIN_Y, start);
  app.input().touch(0, TouchPhase::MOVED, 60, ORIGIN_Y, start + 50);   // a flick towards page 2 ...
  app.input().touch(0, TouchPhase::MOVED, 200, ORIGIN_Y, start + 100);  // ... that ends beyond page 1
  app.input().touch(0, TouchPhase::ENDED, 200, ORIGIN_Y, start + 120);
  settle();
  EXPECT_EQ(board.currentPage(), 0);
}

TEST_F(springBoard, tapsOnZonesAreReportedOnlyOnTheirPageAndTheFirstHitWins) {
  // Built by hand because makeBoard() adds pages without zones and notes the name alone, while
  // here the page matters too.
  auto& board = game::SpringBoard::newSpringBoard(app, context.tools, {.x = 0, .y = ORIGIN_Y, .superGroup = &view, .pageSpace = 260});
  board.events().addListener("elementTouched", {}, [this](const engine::Event& e) {
    tapped.push_back(e.getJson("touchable")->value("name", "") + "@" + std::to_string(e.getJson("touchable")->value("page", 0)));
    return false;
  });
  board.events().addListener("springBoardPageChanged", {}, [this](const engine::Event& e) {
    arrivals.push_back(static_cast<int>(e.getNumber("page")));
    return false;
  });
  // A zone's x and y are its top left corner. The first covers board heights -35 to 29 and the
  // second -2 to 62, so a touch at 270, or 5 on the board, lies in both.
  addPage(board, 1, json{{"name", "first"}, {"x", 75}, {"y", -35}, {"w", 192}, {"h", 64}});
  addPage(board, 1, json{{"name", "second"}, {"x", 75}, {"y", -2}, {"w", 192}, {"h", 64}});
  // Covers the full width of its page, so a tap on page 1 would hit it if zones of other pages
  // were tried.
  addPage(board, 2, json{{"name", "other"}, {"x", 0}, {"y", -100}, {"w", 320}, {"h", 200}});
  board.setEventListener();

  struct Case {
    float x, y;
    float move;
    double durationMs;
    const char* expected;  // empty: no tap
  };
  const Case CASES[] = {
      {100, 240, 0, 100, "first@1"},   // inside the first zone only
      {100, 270, 0, 100, "first@1"},   // where both overlap the first added wins
      {100, 320, 0, 100, "second@1"},  // inside the second only
      {100, 270, 29, 100, "first@1"},  // moved less than 30 points
      {100, 270, 30, 100, ""},          // moved 30 points: no tap
      {100, 270, 0, 500, ""},           // held for 500 ms: no tap
      {20, 200, 0, 100, ""},            // outside every zone
  };
  for (const Case& c : CASES) {
    tapped.clear();
    arrivals.clear();
    app.input().touch(0, TouchPhase::BEGAN, c.x, c.y, 0);
    if (c.move != 0) app.input().touch(0, TouchPhase::MOVED, c.x + c.move, c.y, c.durationMs / 2);
    app.input().touch(0, TouchPhase::ENDED, c.x + c.move, c.y, c.durationMs);
    settle();
    // The expected list holds one entry, or none when the expected text is empty.
    EXPECT_EQ(tapped, std::vector<std::string>(*c.expected ? 1 : 0, c.expected)) << c.x << "," << c.y << " " << c.move;
    EXPECT_EQ(board.currentPage(), 0);
    if (!*c.expected) {
      // Without a tap the board snaps back to where it is and reports the first page again.
      EXPECT_EQ(arrivals, std::vector<int>{1});
    }
  }
}

TEST_F(springBoard, aTapOutsideEveryZoneSnapsBackAtOnce) {
  auto& board = makeBoard(2);
  app.input().touch(0, TouchPhase::BEGAN, 20, ORIGIN_Y, 0);
  app.input().touch(0, TouchPhase::ENDED, 20, ORIGIN_Y, 50);
  // The board has not moved, so there is nothing to slide and the arrival comes during the release
  // itself.
  EXPECT_EQ(arrivals, std::vector<int>{1});  // before any frame ran
  EXPECT_EQ(board.currentPage(), 0);
}

TEST_F(springBoard, pageDotsStandCentredAndLightTheCurrentPage) {
  auto& one = makeBoard(1);
  // nbPage() is not the number of pages: a single page gives 1, but five give 4 and three give 2.
  // A single page also gets no dots, although they are switched on.
  EXPECT_EQ(one.nbPage(), 1);
  EXPECT_EQ(one.pageDot(0), nullptr);
  one.dispose();

  auto& board = makeBoard(5);
  EXPECT_EQ(board.nbPage(), 4);
  // Five dots stand 16 apart around x = 160, the first at 160 - 2 * 16 = 128.
  const float expectedX[] = {128, 144, 160, 176, 192};
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(board.pageDot(i), nullptr);
    EXPECT_FLOAT_EQ(board.pageDot(i)->x(), expectedX[i]);
    EXPECT_FLOAT_EQ(board.pageDot(i)->y(), 152 + ORIGIN_Y);
    EXPECT_EQ(board.pageDotFrame(i), i == 0 ? 1 : 2);
  }
  board.changePage(3);
  // The dots change with the call, before the board has slid.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(board.pageDotFrame(i), i == 3 ? 1 : 2);
}

TEST_F(springBoard, anObjectOnALaterPageIsShiftedByWholePagesAndKeepsItsHeight) {
  auto& board = makeBoard(1);
  auto& rect = board.emplace<engine::Rect>(10, 10);
  rect.setPosition(160, 12);
  // Page 3 is two pages further on, so 160 becomes 680. The board grows to three pages although
  // nothing was put on the second.
  board.addDisplayObject(rect, 3);
  EXPECT_FLOAT_EQ(rect.x(), 160 + 2 * 260);
  EXPECT_FLOAT_EQ(rect.y(), 12);
  EXPECT_EQ(board.nbPage(), 2);
}

TEST_F(springBoard, staticElementsFadeWithTheDragAndCrossFadeWithThePage) {
  auto& board = makeBoard(3);
  const json first = {{"img", "gfx/mainScreen/plumo.png"}, {"width", 50}, {"height", 50}, {"x", 280}, {"y", 360}};
  const json second = first;
  board.addStaticElement(first, 1);
  board.addStaticElement(second, 2);
  EXPECT_FLOAT_EQ(board.staticGroup(1)->alpha(), 1);
  EXPECT_FLOAT_EQ(board.staticGroup(2)->alpha(), 0);

  // Half of the 260 between pages. The first group has faded out completely by here and the second
  // begins to appear after it.
  drag(200, -130, 400, false);  // half a page
  EXPECT_FLOAT_EQ(board.staticGroup(1)->alpha(), 0);
  EXPECT_FLOAT_EQ(board.staticGroup(2)->alpha(), 0);
  app.input().touch(0, TouchPhase::MOVED, 200 - 260, ORIGIN_Y, app.now() + 450);  // a whole page
  EXPECT_FLOAT_EQ(board.staticGroup(2)->alpha(), 1);
  // Sixty points in 600 ms are too few for a slow drag, so the release returns to the first page.
  app.input().touch(0, TouchPhase::MOVED, 200 - 60, ORIGIN_Y, app.now() + 500);  // back, short of half
  app.input().touch(0, TouchPhase::ENDED, 200 - 60, ORIGIN_Y, app.now() + 600);
  settle();
  EXPECT_EQ(board.currentPage(), 0);
  EXPECT_FLOAT_EQ(board.staticGroup(1)->alpha(), 1);
  EXPECT_FLOAT_EQ(board.staticGroup(2)->alpha(), 0);  // the neighbour does not stay half shown

  board.changePage(1);
  app.advance(60);
  EXPECT_FLOAT_EQ(board.staticGroup(1)->alpha(), 0);
  EXPECT_FLOAT_EQ(board.staticGroup(2)->alpha(), 1);
}

TEST_F(springBoard, aNewerPageChangeCancelsTheSlideAndItsEvent) {
  auto& board = makeBoard(5);
  board.changePage(3);
  // Interrupts the slide to the fourth page on its way. That page is never reported, and the
  // single arrival is 2, the page of the newer change.
  app.advance(5);
  board.changePage(1);
  settle();
  EXPECT_EQ(arrivals, std::vector<int>{2});
  EXPECT_FLOAT_EQ(board.x(), -260);
}

TEST_F(springBoard, aReplacedObjectFadesOutThenItsSuccessorFadesInWithItsZone) {
  auto& board = makeBoard(2);
  auto& locked = board.emplace<engine::Rect>(100, 100);
  locked.setPosition(160, 0);
  // The last argument is the name under which the object is replaced further down.
  board.addDisplayObject(locked, 2, std::nullopt, "2");
  board.changePage(1);
  settle();

  auto& open = board.emplace<engine::Rect>(100, 100);
  open.setPosition(160, 0);
  board.changePageDisplayObject(open, "2", 2, json{{"name", "world2"}, {"x", 50}, {"y", -50}, {"w", 200}, {"h", 100}});
  EXPECT_FLOAT_EQ(open.alpha(), 0);
  // Empties itself when the object is destroyed, so it can be tested after the fade, when the
  // plain reference can no longer be used.
  const engine::Ref<engine::Rect> lockedRef(locked);
  // The first 31 frames fade the old object out and remove it. The new one is already in place on
  // its page but stays unseen until the next 31.
  app.advance(31);  // 500 ms and a little
  EXPECT_FALSE(lockedRef);
  EXPECT_FLOAT_EQ(open.x(), 160 + 260);
  app.advance(31);
  EXPECT_FLOAT_EQ(open.alpha(), 1);
  ASSERT_EQ(board.pageElements(2).size(), 2u);  // the page rectangle and the new object
  EXPECT_EQ(board.pageElements(2).back(), &open);

  // The board stands on page 2, so x = 100 in the window is also 100 on that page, inside the zone
  // from 50 to 250.
  app.input().touch(0, TouchPhase::BEGAN, 100, ORIGIN_Y, app.now());
  app.input().touch(0, TouchPhase::ENDED, 100, ORIGIN_Y, app.now() + 80);
  EXPECT_EQ(tapped, std::vector<std::string>{"world2"});
}

TEST_F(springBoard, touchesFarOutsideTheBoardAndBeforeArmingAreIgnored) {
  auto& board = makeBoard(3);
  board.unsetEventListener();
  drag(160, -200, 200);
  settle();
  EXPECT_EQ(board.currentPage(), 0);
  EXPECT_TRUE(arrivals.empty());
  board.setEventListener();
  // A touch within the board but outside a zone would report the current page, so no arrival shows
  // that this one was not taken at all.
  app.input().touch(0, TouchPhase::BEGAN, 160, 10, 0);  // above the board's height
  app.input().touch(0, TouchPhase::ENDED, 160, 10, 10);
  EXPECT_TRUE(arrivals.empty());
}

}  // namespace
