// A horizontally paged board: pages of display objects side by side that follow the finger and
// settle on whole pages, page dots, static elements that stay in place and cross-fade with the
// pages, and tap zones. Pages only grow. The board never claims a touch.
#pragma once

#include "engine/app/app.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

class Tools;

struct PageDotsConfiguration {
  std::string spriteName;  // two frames side by side: current page, other pages
  float frameWidth = 0;
  float frameHeight = 0;
  float margin = 0;
  float x = 0;  // centre of the row, relative to the board's origin
  float y = 0;
};

struct SpringBoardConfiguration {
  float x = 0;
  float y = 0;
  engine::Group* superGroup = nullptr;  // receives the board and its dots; the stage when absent
  std::optional<float> pageSpace;       // the content width when absent
  bool showPages = false;
  std::optional<PageDotsConfiguration> pagesConfiguration;
};

class SpringBoard : public engine::Group {
 public:
  static constexpr double SLIDE_MS = 400;        // one whole page
  static constexpr float EDGE_RESISTANCE = 0.2f; // beyond the first or the last page
  static constexpr double REPLACE_FADE_MS = 500;
  static constexpr float SWIPE_DISTANCE = 32;    // content width / 10
  static constexpr double SWIPE_TIME_MS = 300;
  static constexpr double TAP_TIME_MS = 500;
  static constexpr float TAP_DISTANCE = 30;
  static constexpr float ZONE_PROBE = 10;

  // The board, placed at its origin in the super group (or the stage's scene layer).
  static SpringBoard& newSpringBoard(engine::App& app, Tools& tools, SpringBoardConfiguration configuration);

  SpringBoard(engine::App& app, Tools& tools, SpringBoardConfiguration configuration);

  void setEventListener();
  void unsetEventListener();

  // Page numbers are 1-based here; `zone` is the caller's record with x, y, w, h (top-left
  // corner relative to the board's origin) and fields of its own; the board adds `page`.
  // `id` names the object for a later replacement. The object must be a child of the board.
  void addDisplayObject(engine::DisplayObject& object, int page,
                        std::optional<nlohmann::json> zone = std::nullopt, std::string id = {});
  // Built from the configuration (which must outlive the element) above the board.
  void addStaticElement(const nlohmann::json& objectConfiguration, int page);
  // Fades the page's object of the same id out, then this one (placed like any page-1 object,
  // already a child of the board) in.
  void changePageDisplayObject(engine::DisplayObject& object, const std::string& id, int page,
                               std::optional<nlohmann::json> zone = std::nullopt);
  // The first object of the page with that id, and its place in the page's list.
  std::optional<std::pair<engine::DisplayObject*, std::size_t>> findPreviousDisplayObject(
      const std::string& id, int page) const;
  void changePage(int page);  // 0-based
  const nlohmann::json* checkTouchables(engine::Point point) const;
  void updatePage();
  void dispose();

  // The screen-wide touch handler (phase, x, y, time in ms).
  void touch(const engine::Event& event);

  int currentPage() const { return current; }
  int nbPage() const { return lastPage; }
  float pageSpace() const { return space; }
  float initX() const { return originX; }
  float initY() const { return originY; }
  int nbPageShown() const { return lastDot; }
  // The dot of a 0-based page: its place and the frame it shows (1 current, 2 other).
  engine::DisplayObject* pageDot(int page) const;
  int pageDotFrame(int page) const;
  engine::Group* staticGroup(int page) const;  // 1-based
  std::vector<engine::DisplayObject*> pageElements(int page) const;

 private:
  struct PageElement {
    engine::Ref<engine::DisplayObject> object;
    std::string id;
  };
  struct Zone {
    nlohmann::json record;
    engine::Ref<engine::DisplayObject> object;
  };
  struct Dot {
    engine::Ref<engine::Group> group;
    engine::Ref<engine::Image> current;
    engine::Ref<engine::Image> other;
  };

  engine::Group& parentGroup();
  void clearGesture();
  // At rest only the current page shows: the pages stand closer than the screen is wide, so a
  // neighbour's edge would lie over it. While the board moves, every page shows.
  void showPages(bool all);
  void fadeStatics(double durationMs, int toPage);
  void dragStatics(float total);

  engine::App& app;
  Tools& tools;
  SpringBoardConfiguration config;
  float space;
  float originX;
  float originY;
  int current = 0;
  int lastPage = 1;
  int lastDot = -1;
  std::map<int, std::vector<PageElement>> elements;
  std::vector<Zone> touchables;
  std::map<int, engine::Ref<engine::Group>> statics;
  std::vector<Dot> dots;
  std::optional<engine::ImageSheet> dotSheet;

  bool hasBegan = false;
  std::optional<nlohmann::json> element;
  std::optional<float> initialTouchX;
  std::optional<float> lastPosition;
  std::optional<double> initialTouchTime;
  std::optional<float> resist;

  engine::TransitionId pageTransition;
  engine::TimerId plumoTimer;
  engine::TransitionId plumoTransition;
  engine::ListenerId touchListener;
};

}  // namespace game
