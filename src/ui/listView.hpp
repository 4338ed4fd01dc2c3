// A vertically scrolling list that follows the finger, keeps its momentum with friction and
// springs back at both ends. Only a window of at most N + 1 rows near the visible area has display
// objects (rows are recycled as they scroll); rows of a category leave a sticky copy at the top or
// bottom edge while they are out of view. Speeds are in points per frame: all motion runs in the
// list's enterFrame listener. Events are dispatched on the list itself.
#pragma once

#include "engine/app/app.hpp"
#include "engine/display/group.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// A row: the caller's record and the list's bookkeeping. `category` is the sticky category
// (empty: the row never sticks).
struct ListRow {
  nlohmann::json data;
  std::string category;
  bool loading = false;
  int idx = 0;
  engine::Ref<engine::Group> view;
  engine::Ref<engine::Group> stackableView;
  std::string position;  // edge of the copy: "top" or "bottom"
  std::weak_ptr<ListRow> previousStackable;
  std::weak_ptr<ListRow> nextStackable;
};
using ListRowPtr = std::shared_ptr<ListRow>;

// A row not loaded yet whose copy sticks already; `relativeIdx` is the index it will have.
struct ForcedStackable {
  int relativeIdx = 0;
  ListRowPtr row;
};

struct ListViewOptions {
  float width = 320;
  float height = 480;
  float left = 0;
  float top = 0;
  std::optional<engine::Color> backgroundColor;
  float rowHeight = 44;
  std::optional<float> stackableHeight;  // rowHeight when absent
  float stackableTopMargin = 0;
  float friction = 0.6f;
  float maxVelocity = 30;
  float elasticityCoef = 0.2f;
  float fps = 30;
  std::function<void(ListRow&, engine::Group& view, int index)> rowRenderer;
  // Giving it turns sticky rows on; edge is "top" or "bottom".
  std::function<void(ListRow&, engine::Group& view, const std::string& edge, int index)> stackableRenderer;
  std::function<void(engine::Group& headerView)> headerRenderer;
  std::vector<ListRowPtr> data;
  std::vector<ForcedStackable> forcedStackable;
  bool clip = true;  // rows are cut at the list's edges
};

class ListView : public engine::Group {
 public:
  static constexpr float AUTO_SCROLL_SPEED = 70;

  // The list, placed at (left, top) in `parent`.
  static ListView& newList(engine::App& app, engine::Group& parent, ListViewOptions options);
  ListView(engine::App& app, ListViewOptions options);

  static ListRowPtr makeRow(nlohmann::json data);  // category from its "stackableCategory"

  void addRow(ListRowPtr row);
  void addData(const std::vector<ListRowPtr>& rows, const std::vector<ForcedStackable>& forced = {});
  void insertRow(ListRowPtr row, int at, int offset);
  void insertData(const std::vector<ListRowPtr>& rows);
  void addForcedStackables(const std::vector<ForcedStackable>& list);
  void showLoadingRow(bool atTop = false);
  void hideLoadingRow();
  void removeFirst(int index);
  void removeLast(int index);
  void scrollTo(int index);
  void invalidate() { translateRows(-1); }
  void clearAll();
  void dispose();

  // The engine's touch on the list (phase, x, y, time in ms, id).
  bool touch(const engine::Event& event);

  int nbRows() const { return static_cast<int>(rows.size()); }
  ListRow* row(int index) const;  // 1-based; null outside the list
  int minShownIndex() const { return minShown; }
  int maxShownIndex() const { return maxShown; }
  int nbDisplayedRow() const { return displayed; }
  float hiddenPixel() const { return hidden; }
  float aggregatedDistance() const { return aggregated; }
  float absoluteScrollPosition() const { return absoluteScroll; }
  float velocity() const { return speed; }
  bool isBouncingBack() const { return bounceBack; }
  int scrollingTo() const { return scrollTarget; }
  int loadingRowIdx() const { return loadingIdx; }
  float topStackablesHeight() const { return edgeHeight(topEdge); }
  float bottomStackablesHeight() const { return edgeHeight(bottomEdge); }
  const std::vector<ForcedStackable>& waitingForcedStackables() const { return forced; }
  // The copies shown at an edge, by category.
  const std::map<std::string, ListRowPtr>& topStackables() const { return topEdge; }
  const std::map<std::string, ListRowPtr>& bottomStackables() const { return bottomEdge; }
  engine::Group& headerView() const { return *header.get(); }
  const ListViewOptions& options() const { return config; }

 private:
  using Edge = std::map<std::string, ListRowPtr>;

  bool stickyOn() const { return static_cast<bool>(config.stackableRenderer); }
  float edgeHeight(const Edge& edge) const { return config.rowHeight * static_cast<float>(edge.size()); }
  void renumber();
  void renderRow(ListRow& row, int index, float offset);
  void dropView(ListRow& row);
  std::optional<bool> takeOut(int index);  // whether the row was in the window; nullopt: no row
  void afterRemoval();
  void translateRows(float d);
  bool canScroll(float offset, std::optional<float> direction) const;
  void frame();
  void momentumStep();
  void bounceStep();
  void autoScrollCheck();
  void stickyUpdate();
  void release();
  void tap(engine::Point point);

  void renderStackable(const ListRowPtr& row, float alpha = 0);
  void makeCopy(const ListRowPtr& row, const std::string& edge, float y, float alpha);
  void addToEdge(const ListRowPtr& row, Edge& edge);
  void removeStackable(const ListRowPtr& row);
  // False when no forced stackable of the row's category waits at relativeIdx.
  bool takeOverForced(const ListRowPtr& row, int relativeIdx, bool asTop);

  engine::App& app;
  ListViewOptions config;
  int displayed;  // N
  float hidden;   // P
  std::vector<ListRowPtr> rows;
  int minShown = 1;
  int maxShown = -1;
  float aggregated = 0;
  float absoluteScroll = 0;
  float speed = 0;
  bool bounceBack = false;
  int scrollTarget = -1;
  int loadingIdx = -1;

  bool startedInput = false;
  engine::Point lastPoint{};
  double lastTouchTime = 0;
  std::optional<float> lastDistance;
  float currentVelocity = 0;
  float lastVelocity = 0;
  bool touchStarted = false;

  engine::Ref<engine::Group> rowLayer;
  engine::Ref<engine::Group> header;
  engine::Ref<engine::Group> stackableGroup;
  Edge topEdge;
  Edge bottomEdge;
  std::map<std::string, std::map<int, std::weak_ptr<ListRow>>> stackableInList;
  bool hasCategoryInList = false;
  std::vector<ForcedStackable> forced;
  bool addingRow = false;
  bool isRemoving = false;
  engine::ListenerId frameListener;
  engine::ListenerId touchListener;
};

}  // namespace game
