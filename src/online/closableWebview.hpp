// A web page under a cancel bar: a grey area of the asked size with the bar at its top right,
// taken away by the bar, the back key or `close`. The desktop has no embedded browser: a page
// asked for opens in the system browser (started without a shell), once the page's listener
// lets it load, and the area stays as the game's side of it until it is closed.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/display/geometry.hpp"
#include "engine/display/group.hpp"
#include "engine/timer/timers.hpp"
#include "online/nativeHelper.hpp"
#include "ui/backKey.hpp"

#include <functional>
#include <string_view>

namespace engine {
class App;
}

namespace game {

class ClosableWebview : public engine::Owner {
 public:
  static constexpr float BAR_WIDTH = 64;
  static constexpr float BAR_HEIGHT = 24;
  // The bar's height less half its corner radius, taken up to a whole number.
  static constexpr float VIEW_TOP_OFFSET = 22;
  static constexpr double CLOSE_DELAY_MS = 2;

  // `x`, `y`: the area's top-left corner in `parent`.
  ClosableWebview(engine::App& app, engine::Group& parent, float x, float y, float width, float height);
  ~ClosableWebview() override;

  // The listener answers first, as a native view's does: PAGE_LOAD opens the page. False when it
  // is not opened (the listener kept it, the address is no web page, or no browser started).
  bool request(std::string_view url, const WebViewListener& listener = {});
  // 2 ms later the area leaves the screen and the back key is let go; then `onClosed` runs.
  void close();
  bool isOpen() const { return open; }
  // Where the page lies, in content coordinates: under the bar's middle.
  engine::Bounds pageBounds() const { return page; }
  engine::Group* area() const { return group.get(); }

  std::function<void()> onClosed;
  // The system browser; tests record instead.
  std::function<bool(std::string_view url)> openPage;

 private:
  void takeAway();

  engine::App& app;
  engine::Ref<engine::Group> group;
  engine::Bounds page;
  BackKey backKey;
  engine::TimerId closing;
  bool open = true;
};

}  // namespace game
