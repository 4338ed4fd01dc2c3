/*
 * Builds the grey area with its cancel bar and runs its closing; the page itself is handed to
 * `openPage`. A touch on the bar and the back key both lead to `close`, which starts one short
 * timer. When that fires, `takeAway` clears the screen and `onClosed` follows. The destructor
 * calls `takeAway` directly, so destroying an open view does not run `onClosed`.
 */
#include "online/closableWebview.hpp"

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "engine/system/openUrl.hpp"
#include "online/webCallback.hpp"

namespace game {
namespace {

const engine::Color DARK_GREY = engine::Color::rgb255(51, 51, 51);
const engine::Color LIGHT_GREY = engine::Color::rgb255(192, 192, 192);
constexpr float BAR_CORNER = 3;
constexpr float LABEL_LEFT = 6, LABEL_TOP = 6, LABEL_WIDTH = 52, LABEL_HEIGHT = 12;
constexpr float LABEL_SIZE = 10;
constexpr std::string_view VIEW_ID = "closable";

engine::Point contentPlace(const engine::Group& group) { return group.localToContent({0, 0}); }

}  // namespace

ClosableWebview::ClosableWebview(engine::App& app, engine::Group& parent, float x, float y, float width,
                                 float height)
    : openPage([](std::string_view url) { return engine::system::openUrl(url); }),
      app(app),
      backKey(app.runtime(), [this] { close(); }) {
  auto& area = parent.emplace<engine::Group>();
  area.setPosition(x, y);
  group = area;
  auto& background = area.emplace<engine::Rect>(width, height);
  background.fill = DARK_GREY;
  // Shapes are placed by their centre, hence the half sizes here and below.
  background.setPosition(width / 2, height / 2);

  auto& bar = area.emplace<engine::Group>();
  // At the area's top right: the group already stands at (x, y).
  bar.setPosition(width - BAR_WIDTH, 0);
  auto& button = bar.emplace<engine::Rect>(BAR_WIDTH, BAR_HEIGHT, BAR_CORNER);
  button.fill = LIGHT_GREY;
  button.setPosition(BAR_WIDTH / 2, BAR_HEIGHT / 2);
  auto& label = bar.emplace<engine::Text>("Cancel  (X)", "Arial", LABEL_SIZE);
  label.setColor(DARK_GREY);
  // Gives (32, 12), the middle of the 64 by 24 bar.
  label.setPosition(LABEL_LEFT + LABEL_WIDTH / 2, LABEL_TOP + LABEL_HEIGHT / 2);
  // The bar takes every touch; one that begins on it closes the view.
  button.events().addListener("touch", ownerId(), [this](const engine::Event& touch) {
    if (touch.getText("phase") == "began") close();
    return true;
  });

  const engine::Point origin = contentPlace(area);
  // The page keeps the full width and loses the offset in height: an area 320 high leaves a page
  // of 298.
  page = engine::Bounds::ofRect(origin.x, origin.y - VIEW_TOP_OFFSET, width, height - VIEW_TOP_OFFSET);
  backKey.listen();
}

ClosableWebview::~ClosableWebview() { takeAway(); }

bool ClosableWebview::request(std::string_view url, const WebViewListener& listener) {
  if (!open) return false;
  // With no listener the page is opened unasked; any answer but PAGE_LOAD keeps it from opening.
  if (listener && listener(url, VIEW_ID) != PAGE_LOAD) return false;
  return openPage(url);
}

void ClosableWebview::close() {
  // A second touch during the delay must not start another timer, or `onClosed` would run twice.
  // `open` stays true until the timer fires.
  if (!open || app.timers().isPending(closing)) return;
  closing = app.timers().performWithDelay(ownerId(), CLOSE_DELAY_MS, [this] {
    takeAway();
    if (onClosed) onClosed();
  });
}

void ClosableWebview::takeAway() {
  open = false;
  backKey.stop();
  // After a normal close the destructor comes here again; the emptied reference then leaves
  // nothing to remove.
  if (auto* shown = group.get()) shown->removeFromParent();
  group = {};
}

}  // namespace game
