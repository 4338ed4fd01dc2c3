/*
 * Drives a web view made of a grey area and a cancel bar: it is opened on an App's stage, asked
 * for pages, and closed by touch, by close() or by the back key. The fixture replaces the browser
 * with a recorder and counts the closing callback. Closing is delayed by a timer, so tests must
 * advance the App before they look at the result.
 */
#include "online/closableWebview.hpp"

#include "engine/app/app.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "engine/input/input.hpp"
#include "online/webCallback.hpp"
#include "support/logCapture.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::TouchPhase;
using game::ClosableWebview;

class closableWebview : public ::testing::Test {
 protected:
  // Replaces and destroys the view of an earlier call, so a reference from that call must not be
  // used afterwards.
  ClosableWebview& open(float x = 0, float y = 0, float width = 320, float height = 480) {
    view = std::make_unique<ClosableWebview>(app, app.stage(), x, y, width, height);
    view->openPage = [this](std::string_view url) {
      opened.emplace_back(url);
      return true;
    };
    view->onClosed = [this] { ++closed; };
    return *view;
  }
  // Two ticks are about 33 ms, well past the short closing delay.
  void wait() { app.advance(2); }
  bool touch(TouchPhase phase, float x, float y) { return app.input().touch(0, phase, x, y, app.now()); }

  engine::App app;
  std::unique_ptr<ClosableWebview> view;
  std::vector<std::string> opened;
  int closed = 0;
};

TEST_F(closableWebview, aGreyAreaWithItsCancelBarAtTheTopRightAndThePageBelowTheBar) {
  auto& shown = open(10, 40, 300, 400);
  auto* area = shown.area();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->x(), 10);
  EXPECT_EQ(area->y(), 40);
  const auto bar = area->child(1).contentBounds();
  // The bar is 64 wide and ends at the area's right edge: here it runs from x 246 to 310.
  EXPECT_FLOAT_EQ(bar.xMin, 10 + 300 - 64);
  EXPECT_FLOAT_EQ(bar.yMin, 40);
  EXPECT_FLOAT_EQ(bar.xMax, 10 + 300);
  // Casting to a reference throws if the child has another type, so a changed layout fails the
  // test at this line.
  const auto& label = dynamic_cast<engine::Text&>(dynamic_cast<engine::Group&>(area->child(1)).child(1));
  EXPECT_EQ(label.text(), "Cancel  (X)");
  const auto page = shown.pageBounds();
  EXPECT_FLOAT_EQ(page.xMin, 10);
  EXPECT_FLOAT_EQ(page.yMin, 40 - 22);
  EXPECT_FLOAT_EQ(page.yMax - page.yMin, 400 - 22);
}

TEST_F(closableWebview, aPageOpensInTheBrowserOnlyWhenItsListenerLetsItLoad) {
  auto& shown = open();
  EXPECT_FALSE(shown.request("https://a.example/kept", [](std::string_view, std::string_view) { return game::PAGE_HANDLED; }));
  EXPECT_TRUE(shown.request("https://a.example/page", [](std::string_view, std::string_view) { return game::PAGE_LOAD; }));
  // Only the second address is here: PAGE_HANDLED keeps a page from the browser, PAGE_LOAD lets it
  // through.
  EXPECT_EQ(opened, std::vector<std::string>{"https://a.example/page"});
}

TEST_F(closableWebview, withoutABrowserOrWithAnAddressThatIsNoWebPageNothingOpensAndOneLineSaysSo) {
  const testing_support::TempFolder emptyPath;
  // With PATH naming an empty folder no opener can be found, so even the valid address must fail.
  const testing_support::ScopedEnv noPrograms("PATH", emptyPath.path().string());
  // Built directly because open() would install the recording openPage.
  auto shown = std::make_unique<ClosableWebview>(app, app.stage(), 0, 0, 320, 480);  // the system browser
  for (const char* url : {"https://a.example/page", "file:///etc/passwd", "javascript:alert(1)"}) {
    // A new capture for each address, so that exactly one line is counted per refusal.
    testing_support::LogCapture log;
    EXPECT_FALSE(shown->request(url)) << url;
    EXPECT_EQ(log.captured().size(), 1u) << url;
  }
  EXPECT_TRUE(shown->isOpen());
}

TEST_F(closableWebview, theBarClosesTheViewTwoMillisecondsLaterAndItsCallbackRunsOnce) {
  auto& shown = open();
  // The area is 320 wide, so the bar spans x 256 to 320 and a touch at 290 hits it.
  EXPECT_TRUE(touch(TouchPhase::BEGAN, 320 - 30, 12));
  EXPECT_TRUE(touch(TouchPhase::ENDED, 320 - 30, 12));
  // Asks again while the first close is still waiting; closed must nevertheless end at 1.
  shown.close();
  EXPECT_TRUE(shown.isOpen());
  EXPECT_EQ(closed, 0);
  wait();
  EXPECT_FALSE(shown.isOpen());
  EXPECT_EQ(shown.area(), nullptr);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(app.input().key("back", true));  // let go with the view
  // A request to a closed view is refused and does not reach openPage.
  EXPECT_FALSE(shown.request("https://a.example/late"));
  EXPECT_TRUE(opened.empty());
}

TEST_F(closableWebview, theBackKeyClosesOnlyAfterItsOwnPress) {
  auto& shown = open();
  EXPECT_FALSE(app.input().key("back", false));  // an up without its down
  wait();
  EXPECT_TRUE(shown.isOpen());
  // The press is claimed but closes nothing by itself; the release that follows starts the
  // closing.
  EXPECT_TRUE(app.input().key("back", true));
  EXPECT_TRUE(app.input().key("back", false));
  wait();
  EXPECT_FALSE(shown.isOpen());
  EXPECT_EQ(closed, 1);
}

}  // namespace
