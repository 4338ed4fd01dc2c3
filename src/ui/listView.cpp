/*
 * Scrolls a column of equally high rows, keeping views for the window from minShown to maxShown,
 * and pins copies of rows with a category to the top or bottom edge while their row is out of
 * sight. Touches and scrollTo() set a speed or a bounce, frame() turns it into steps, and
 * translateRows() moves the views, shifts the window and renders the rows that enter. Row numbers
 * start at 1. Row i stands at (i - minShown) * rowHeight + aggregated, so code that changes
 * minShown or aggregated must keep the two in step.
 */
#include "ui/listView.hpp"

#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

const engine::Color LOADING_COLOR = engine::Color::rgb255(154, 0, 2);

void removeGroup(engine::Ref<engine::Group>& ref) {
  if (auto* group = ref.get()) group->removeFromParent();
  ref.reset();
}

}  // namespace

ListView& ListView::newList(engine::App& app, engine::Group& parent, ListViewOptions options) {
  auto& list = parent.emplace<ListView>(app, std::move(options));
  list.setPosition(list.config.left, list.config.top);
  return list;
}

// A height of 320 with rows of 29 gives displayed = 11 + 1 = 12. A full window holds one row more,
// 13 rows or 377, and hidden is the 57 by which it overhangs the list.
ListView::ListView(engine::App& a, ListViewOptions options)
    : app(a),
      config(std::move(options)),
      displayed(static_cast<int>(std::floor(config.height / config.rowHeight)) + 1),
      hidden(static_cast<float>(displayed + 1) * config.rowHeight - config.height) {
  // The background also catches the touches between and below the rows.
  auto& background = emplace<engine::Rect>(config.width, config.height);
  background.setAnchor(0, 0);
  background.fill = config.backgroundColor.value_or(engine::Color{0, 0, 0, 0});
  background.setHitTestable(true);
  rowLayer = emplace<engine::Group>();
  header = emplace<engine::Group>();
  stackableGroup = emplace<engine::Group>();
  // Only the rows are cut at the edges: the header may stand above the list.
  if (config.clip) rowLayer->setMask(engine::Bounds::ofRect(0, 0, config.width, config.height));

  // The initial rows leave the config and come back through addRow(), so that they get number,
  // view and copy just like rows added later.
  const auto initial = std::move(config.data);
  const auto initialForced = std::move(config.forcedStackable);
  config.data.clear();
  config.forcedStackable.clear();
  for (const auto& r : initial) addRow(r);
  if (config.headerRenderer) config.headerRenderer(*header.get());
  addForcedStackables(initialForced);

  frameListener = app.runtime().addListener("enterFrame", ownerId(), [this](const engine::Event&) {
    frame();
    return false;
  });
  touchListener = events().addListener("touch", ownerId(), [this](const engine::Event& e) { return touch(e); });
}

ListRowPtr ListView::makeRow(nlohmann::json data) {
  auto row = std::make_shared<ListRow>();
  if (data.is_object()) {
    // Must be read before the data is moved into the row below.
    if (const auto it = data.find("stackableCategory"); it != data.end() && it->is_string()) {
      row->category = it->get<std::string>();
    }
  }
  row->data = std::move(data);
  return row;
}

ListRow* ListView::row(int index) const {
  if (index < 1 || index > nbRows()) return nullptr;
  return rows[static_cast<std::size_t>(index - 1)].get();
}

void ListView::renumber() {
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->idx = static_cast<int>(i) + 1;
}

void ListView::dropView(ListRow& r) { removeGroup(r.view); }

// Replaces the row's view, if it has one. minShown must already have its new value, as the
// position is counted from it: row 5 with minShown 3, rows of 29 and an offset of -10 lands at 48.
void ListView::renderRow(ListRow& r, int index, float offset) {
  if (!config.rowRenderer || !rowLayer) return;
  dropView(r);
  auto& view = rowLayer->emplace<engine::Group>();
  if (r.loading) {
    auto& text = view.emplace<engine::Text>("Loading", "impact", 20.f);
    text.setColor(LOADING_COLOR);
    text.setPosition(config.width / 2, 14);
  } else {
    config.rowRenderer(r, view, index);
  }
  view.setPosition(0, static_cast<float>(index - minShown) * config.rowHeight + offset);
  r.view = view;
  // The sticky copies are raised last and so end up above the header.
  if (auto* h = header.get()) h->toFront();
  if (auto* copies = stackableGroup.get()) copies->toFront();
}

void ListView::addRow(ListRowPtr r) {
  // Tells addToEdge() that a new bottom copy belongs to a row below those already there.
  addingRow = true;
  rows.push_back(r);
  const int index = nbRows();
  r->idx = index;
  if (index > maxShown) {
    // The window fills up to displayed + 1 rows; from the empty state, minShown 1 and maxShown -1,
    // that is rows 1 to 13 when displayed is 12.
    if (maxShown < minShown + displayed) {
      renderRow(*r, index, aggregated);
      maxShown = index;
    }
    if (!r->category.empty() && stickyOn()) {
      if (!takeOverForced(r, index, false)) renderStackable(r, 1);
    }
  }
  addingRow = false;
}

void ListView::addData(const std::vector<ListRowPtr>& list, const std::vector<ForcedStackable>& forcedList) {
  for (const auto& r : list) addRow(r);
  addForcedStackables(forcedList);
}

// Looks for a forced copy with the same number and category and hands its view to the real row, so
// the copy on screen is not built twice. False means there was none and the caller has to make a
// copy itself.
bool ListView::takeOverForced(const ListRowPtr& r, int relativeIdx, bool asTop) {
  const auto it = std::find_if(forced.begin(), forced.end(), [&](const ForcedStackable& f) {
    return f.relativeIdx == relativeIdx && f.row->category == r->category;
  });
  if (it == forced.end()) return false;
  // Held by value, because erasing the entry may drop the last other reference to the row.
  const ListRowPtr old = it->row;
  forced.erase(it);
  r->stackableView = old->stackableView;
  r->position = old->position;
  old->stackableView.reset();
  for (Edge* edge : {&topEdge, &bottomEdge}) {
    const auto entry = edge->find(r->category);
    if (entry != edge->end() && entry->second == old) edge->erase(entry);
  }
  if (r->stackableView) {
    Edge& edge = asTop ? topEdge : bottomEdge;
    edge[r->category] = r;
  } else {
    // The forced row had no copy on screen, so the real one is judged by its own position.
    renderStackable(r, 1);
  }
  return true;
}

void ListView::insertRow(ListRowPtr r, int at, int offset) {
  if (rows.empty()) {
    addRow(std::move(r));
    return;
  }
  at = std::clamp(at, 1, nbRows() + 1);
  rows.insert(rows.begin() + (at - 1), r);
  renumber();
  // With a row put in above the window, the rows on screen only change their numbers, so the
  // window's numbers grow along.
  ++minShown;
  ++maxShown;
  if (at >= minShown && at <= maxShown) renderRow(*r, at, aggregated);
  r->idx = at;
  if (r->category.empty() || !stickyOn() || (at >= minShown && at <= maxShown)) return;
  // The offset serves only to match a forced copy and does not change the row's own number.
  const int relative = at + offset;
  if (!takeOverForced(r, relative, true)) renderStackable(r, 1);
}

void ListView::insertData(const std::vector<ListRowPtr>& list) {
  // Rows added on top push the forced ones down: after a page of 20 a forced number of -3 becomes
  // 17, where row k = 17 can take it over.
  for (auto& f : forced) {
    f.relativeIdx += static_cast<int>(list.size());
    f.row->idx = f.relativeIdx;
  }
  if (rows.empty()) {
    for (const auto& r : list) addRow(r);
    return;
  }
  // All rows go in at once above the window, so a page of any size costs one pass over the list;
  // then each is taken as if inserted alone at the top, from the last to the first.
  const int count = static_cast<int>(list.size());
  rows.insert(rows.begin(), list.begin(), list.end());
  renumber();
  minShown += count;
  maxShown += count;
  for (int k = count; k >= 1; --k) {
    const ListRowPtr& r = rows[static_cast<std::size_t>(k - 1)];
    if (r->category.empty() || !stickyOn()) continue;
    if (!takeOverForced(r, k, true)) renderStackable(r, 1);
  }
}

void ListView::addForcedStackables(const std::vector<ForcedStackable>& list) {
  for (const auto& f : list) {
    if (!f.row) continue;
    forced.push_back(f);
    // A forced row has no view, so renderStackable() picks its edge from this number, which must
    // be set first.
    f.row->idx = f.relativeIdx;
    renderStackable(f.row, 1);
  }
}

void ListView::showLoadingRow(bool atTop) {
  // -1 stands for no loading row; a second request while one is shown is ignored.
  if (loadingIdx != -1) return;
  auto r = std::make_shared<ListRow>();
  r->loading = true;
  if (atTop) {
    loadingIdx = 1;
    insertRow(r, 1, 0);
    // insertRow() left the new row just above the window. Moving down by one row height makes
    // translateRows() step the window back and render it.
    translateRows(config.rowHeight);
  } else {
    // Taken before the row is added, this is the number it is about to get.
    loadingIdx = nbRows() + 1;
    addRow(r);
    translateRows(-config.rowHeight);
  }
}

void ListView::hideLoadingRow() {
  if (loadingIdx == -1) return;
  if (loadingIdx == 1) {
    removeFirst(1);
  } else {
    removeLast(loadingIdx);
  }
  loadingIdx = -1;
}

// Removes the row and its view and tells whether it was in the window; nothing means there is no
// such row. The window's numbers are left for the caller to correct.
std::optional<bool> ListView::takeOut(int index) {
  ListRow* r = row(index);
  if (!r) return std::nullopt;
  const bool inWindow = index >= minShown && index <= maxShown;
  if (inWindow) {
    // The rows change their numbers under a running scroll, so it is stopped.
    speed = 0;
    bounceBack = false;
  }
  dropView(*r);
  rows.erase(rows.begin() + (index - 1));
  renumber();
  return inWindow;
}

void ListView::afterRemoval() {
  if (rows.empty()) {
    // Back to the empty window, from which addRow() starts filling again.
    minShown = 1;
    maxShown = -1;
  }
  isRemoving = false;
}

void ListView::removeFirst(int index) {
  isRemoving = true;
  const auto inWindow = takeOut(index);
  if (inWindow && *inWindow) {
    // The rows below move up one place in the list but stay where they are on the screen.
    aggregated += config.rowHeight;
    maxShown = std::min(maxShown, nbRows());
    if (auto* first = row(minShown)) renderRow(*first, minShown, aggregated);
  } else if (inWindow && index < minShown) {
    // A row above the window is gone, so the same visible rows now have numbers one lower.
    --minShown;
    --maxShown;
  }
  afterRemoval();
}

// Leaves aggregated alone: when the last row goes, no other row changes its number.
void ListView::removeLast(int index) {
  isRemoving = true;
  const auto inWindow = takeOut(index);
  if (inWindow && *inWindow) --maxShown;
  afterRemoval();
}

// Moves everything by d, then shifts the window row by row until the offset fits again. Each shift
// changes minShown by one and the offset by one row height the other way, which leaves the
// remaining rows where they are. With rows of 29, an offset of -40 becomes -11 after one shift.
void ListView::translateRows(float d) {
  aggregated += d;
  absoluteScroll += d;
  hasCategoryInList = false;
  const int n = nbRows();
  for (int i = minShown; i <= maxShown && i <= n; ++i) {
    const ListRowPtr& r = rows[static_cast<std::size_t>(i - 1)];
    if (auto* view = r->view.get()) {
      view->translate(0, d);
    } else {
      // aggregated already contains d, so a row rendered only now must not be moved again.
      renderRow(*r, i, aggregated);
    }
    if (stickyOn() && !r->category.empty()) {
      stackableInList[r->category][i] = r;
      hasCategoryInList = true;
    }
  }
  const int s = aggregated > 0 ? 1 : -1;
  float offset = aggregated;
  while ((offset < -config.rowHeight && maxShown < n) || (offset > 1 && minShown > 1)) {
    const int leaving = s < 0 ? minShown : maxShown;
    minShown += s < 0 ? 1 : -1;
    maxShown += s < 0 ? 1 : -1;
    const int arriving = s < 0 ? maxShown : minShown;
    const ListRowPtr& gone = rows[static_cast<std::size_t>(leaving - 1)];
    // Has to come before the view is dropped, since the view's position decides which edge gets
    // the copy.
    if (stickyOn() && !gone->category.empty()) renderStackable(gone, 1);
    dropView(*gone);
    offset -= static_cast<float>(s) * config.rowHeight;
    if (arriving >= 1 && arriving <= n) {
      renderRow(*rows[static_cast<std::size_t>(arriving - 1)], arriving, offset);
    }
  }
  aggregated = offset;
}

// Tells whether a move that way stays within the ends of the list. Only the sign of the direction
// counts; zero is allowed, and no direction at all gives false.
bool ListView::canScroll(float offset, std::optional<float> direction) const {
  if (!direction) return false;
  const int n = nbRows();
  const float dir = *direction;
  // With 13 rows of 29 in a height of 320, the last row touches the bottom at an offset of -57.
  // The limit lies 1 beyond that, and further by the height of the bottom copies, so that they do
  // not hide the last rows.
  if (n > displayed && dir < 0 && offset + bottomStackablesHeight() < -(hidden + 1) && maxShown >= n) return false;
  if (n < displayed && dir < 0 && offset < -1 && maxShown >= n) return false;
  if (dir > 0 && offset - topStackablesHeight() > 1 && minShown <= 1) return false;
  return true;
}

void ListView::frame() {
  if (speed != 0) {
    autoScrollCheck();
    momentumStep();
  } else if (bounceBack) {
    bounceStep();
  }
  // Comes after the movement, so that the copies follow the rows' new positions.
  if (hasCategoryInList) stickyUpdate();
}

void ListView::momentumStep() {
  if (std::abs(speed) <= 1) {
    speed = 0;  // what is left is too slow to show: the list is at rest
    return;
  }
  translateRows(speed);
  // An automatic scroll keeps its speed until the target is reached; only a free one loses
  // friction in each frame.
  if (scrollTarget == -1) {
    const float magnitude = std::max(0.f, std::abs(speed) - config.friction);
    speed = std::copysign(magnitude, speed);
  }
  // Past an end the momentum turns into a bounce, and a scroll target that was not reached is
  // given up.
  if (!canScroll(aggregated, speed / 4)) {
    speed = 0;
    bounceBack = true;
    scrollTarget = -1;
  }
}

// The step grows with the square of the distance, so the return starts fast and slows down. With a
// span of 348 and no top copies, an offset of 60 gives a step of -31 and the next offset of 29
// only about -7.
void ListView::bounceStep() {
  const float a = aggregated;
  const float top = topStackablesHeight();
  const float bottom = bottomStackablesHeight();
  const int n = nbRows();
  const float span = static_cast<float>(displayed) * config.rowHeight;
  float d = 3 * (a - top) * (a - top) / span;
  if (d > 0 && a > 0) {
    d = -d;
  } else if (n > displayed) {
    // At the far end the step is a product of two distances: an offset of -100 with hidden 57,
    // rows of 29 and no bottom copies gives 3 * -43 * -71 / 348, about 26 downwards.
    d = 3 * (a + hidden + bottom) * (a + config.rowHeight + bottom) / span;
  }
  translateRows(d);
  const float after = aggregated;
  const float rh = config.rowHeight;
  // The steps shrink on approach without quite arriving, so a small step or a near position counts
  // as the end.
  if (std::abs(d) < 0.1f || (after > 0 && after < 3) || (n > displayed && after > -rh - 3 && after < -rh) ||
      (n < displayed && after > -5 && after < 5)) {
    bounceBack = false;
  }
}

// Starts the scroll; frame() carries it out. A row that is not loaded is asked for by event, and
// the present movement is left as it is.
void ListView::scrollTo(int index) {
  if (index < 1 || index > nbRows()) {
    dispatchEvent(engine::Event("dataRequired").set("target", this).set("index", index));
    return;
  }
  scrollTarget = index;
  // A negative speed moves the rows up and so brings in later ones.
  speed = index > maxShown ? -AUTO_SCROLL_SPEED : AUTO_SCROLL_SPEED;
  bounceBack = false;
}

void ListView::autoScrollCheck() {
  if (scrollTarget == -1) return;
  const int t = scrollTarget;
  const int m = minShown;
  // With displayed 12 half is 6, so a scroll down to row 30 stops once minShown reaches 24.
  const float half = static_cast<float>(displayed) / 2;
  // A target within the first half window goes to the very top; any other ends half a window
  // below the window's first row.
  bool reached = false;
  if (static_cast<float>(t) <= half) {
    reached = m == 1;
  } else if (t > m) {
    reached = static_cast<float>(m) >= static_cast<float>(t) - half;
  } else {
    reached = static_cast<float>(m) <= static_cast<float>(t) - half;
  }
  if (reached) {
    speed = 0;
    scrollTarget = -1;
  }
}

void ListView::stickyUpdate() {
  for (auto& [category, byIndex] : stackableInList) {
    for (auto it = byIndex.begin(); it != byIndex.end();) {
      // The map does not keep rows alive; entries whose row is gone are cleared out here.
      const ListRowPtr r = it->second.lock();
      if (!r) {
        it = byIndex.erase(it);
        continue;
      }
      if (r->idx < minShown || r->idx > maxShown) {
        if (auto* copy = r->stackableView.get()) copy->setAlpha(1);
      } else {
        // Alpha 0 applies only to a copy made now: it starts invisible and appears once its row is
        // far enough out.
        renderStackable(r, 0);
      }
      ++it;
    }
  }
}

bool ListView::touch(const engine::Event& event) {
  const std::string phase = event.getText("phase");
  const engine::Point point{static_cast<float>(event.getNumber("x")), static_cast<float>(event.getNumber("y"))};
  const double time = event.getNumber("time");
  const int id = static_cast<int>(event.getNumber("id"));
  if (phase == "began") {
    app.input().setFocus(this, id);
    speed = 0;
    currentVelocity = 0;
    scrollTarget = -1;  // a finger takes over from an automatic scroll
    touchStarted = true;
    return true;
  }
  if (phase == "moved") {
    // The first move only sets the starting point, so its distance and velocity are zero and the
    // list does not jump.
    if (!startedInput) {
      currentVelocity = 0;
      speed = 0;
      lastPoint = point;
      lastTouchTime = time;
      lastDistance = 0.f;
      startedInput = true;
    }
    float dy = point.y - lastPoint.y;
    lastVelocity = currentVelocity;
    const double elapsed = time - lastTouchTime;
    // Two moves with the same time would otherwise divide by zero.
    currentVelocity = elapsed > 0 ? static_cast<float>(dy / elapsed) : 0.f;
    lastTouchTime = time;
    bounceBack = false;
    // Beyond an end the finger moves the rows by a scaled distance. The direction tested is that
    // of the previous move.
    if (!canScroll(aggregated, lastDistance)) dy *= config.elasticityCoef;
    translateRows(dy);
    lastDistance = dy;
    lastPoint = point;
    return true;
  }
  app.input().setFocus(nullptr, id);
  const bool dragged = startedInput && lastDistance.has_value();
  // Without a move the stroke is a tap, provided it began on this list and was not cancelled.
  if (!dragged) {
    startedInput = false;
    if (phase == "ended" && touchStarted) tap(point);
    touchStarted = false;
    return true;
  }
  touchStarted = false;
  release();
  return true;
}

void ListView::release() {
  bounceBack = !canScroll(aggregated, lastDistance);
  float v = currentVelocity;
  // A finger that slows sharply just before lifting keeps the earlier velocity: 0.2 after 0.9 is
  // taken as 0.9.
  if (2 * std::abs(currentVelocity) < std::abs(lastVelocity)) v = lastVelocity;
  // From distance per millisecond to distance per frame: 0.5 at 60 frames a second becomes about
  // 8.3.
  v *= 1000.f / config.fps;
  speed = std::clamp(v, -config.maxVelocity, config.maxVelocity);
  lastVelocity = 0;
  // frame() prefers momentum to the bounce, so the speed must be zero for the bounce to run.
  if (bounceBack) speed = 0;
  startedInput = false;
  lastDistance.reset();
  if (isRemoving) return;
  if (minShown == 1 && bounceBack) dispatchEvent(engine::Event("scrollTop").set("target", this));
  // While a loading row is shown, "scrollDown" is held back, so more rows are not asked for twice.
  if (maxShown == nbRows() && loadingIdx == -1 && bounceBack) {
    dispatchEvent(engine::Event("scrollDown").set("target", this));
  }
}

void ListView::tap(engine::Point content) {
  const engine::Point p = contentToLocal(content);
  const float copyHeight = config.stackableHeight.value_or(config.rowHeight);
  // Copies lie above the rows and are tested first; an invisible one lets the tap through to the
  // row below it.
  for (const Edge* edge : {&bottomEdge, &topEdge}) {
    for (const auto& [category, r] : *edge) {
      const auto* copy = r->stackableView.get();
      if (!copy || copy->alpha() <= 0) continue;
      if (engine::Bounds::ofRect(0, copy->y(), config.width, copyHeight).contains(p)) {
        dispatchEvent(engine::Event("stackableTouched").set("idx", r->idx));
        return;
      }
    }
  }
  for (int i = minShown; i <= maxShown && i <= nbRows(); ++i) {
    const auto* view = rows[static_cast<std::size_t>(i - 1)]->view.get();
    if (view && engine::Bounds::ofRect(0, view->y(), config.width, config.rowHeight).contains(p)) {
      dispatchEvent(engine::Event("rowTouch").set("target", this).set("rowIndx", i));
      return;
    }
  }
}

// Makes, fades or removes the row's copy. A row with a view is judged by its position, one without
// by its number against the window. The alpha is used only when a copy is created.
void ListView::renderStackable(const ListRowPtr& r, float alpha) {
  if (!stickyOn() || r->category.empty() || !stackableGroup) return;
  const float rh = config.rowHeight;
  const auto* view = r->view.get();
  const bool above = view ? view->y() < 0 : r->idx < minShown;
  const bool below = view ? view->y() >= config.height - rh : r->idx > maxShown;
  auto* copy = r->stackableView.get();
  if (above || below) {
    if (!copy) {
      // Copies stack inwards from the edge: with a height of 320, rows of 29 and a top margin of
      // -1, the top ones start at -1 and 28, the bottom ones at 291 and 262.
      const float y = above ? rh * static_cast<float>(topEdge.size()) + config.stackableTopMargin
                            : config.height - rh - rh * static_cast<float>(bottomEdge.size());
      makeCopy(r, above ? "top" : "bottom", y, std::max(alpha, 0.f));
      addToEdge(r, above ? topEdge : bottomEdge);
    } else if (view) {
      // The part of the row that is out of sight, 0.5 for a row of 29 at -14.5. Between 0.1 and 1
      // the copy keeps the alpha it has.
      const float f = above ? -view->y() / rh : (view->y() - (config.height - rh)) / rh;
      if (f >= 1) copy->setAlpha(1);
      if (f <= 0.1f) copy->setAlpha(0);
    }
  } else if (copy) {
    removeStackable(r);
  }
}

void ListView::makeCopy(const ListRowPtr& r, const std::string& edge, float y, float alpha) {
  auto& group = stackableGroup->emplace<engine::Group>();
  config.stackableRenderer(*r, group, edge, r->idx);
  group.setPosition(0, y);
  group.setAlpha(alpha);
  r->stackableView = group;
  r->position = edge;
}

// Keeps one copy per category on an edge. It needs the copy from makeCopy() already in place, as
// it may move or remove it.
void ListView::addToEdge(const ListRowPtr& r, Edge& edge) {
  const auto shown = edge.find(r->category);
  if (shown == edge.end()) {
    if (addingRow && &edge == &bottomEdge) {
      // The new row is not in the edge yet, so only the others move up, which frees the place at
      // the very bottom for it.
      for (auto& [category, other] : bottomEdge) {
        if (auto* copy = other->stackableView.get()) copy->translate(0, -config.rowHeight);
      }
      r->stackableView->setY(config.height - config.rowHeight);
    }
    edge[r->category] = r;
    return;
  }
  const ListRowPtr old = shown->second;
  if (addingRow && &edge == &bottomEdge) {
    // The row already shown is nearer to the window and keeps its place; the new one is linked and
    // gets its turn when that copy is removed.
    old->nextStackable = r;
    removeGroup(r->stackableView);
    return;
  }
  // Otherwise the newcomer takes over the old copy's place, and the link lets the old row return
  // later.
  if (auto* oldCopy = old->stackableView.get()) r->stackableView->setY(oldCopy->y());
  r->previousStackable = old;
  removeGroup(old->stackableView);
  shown->second = r;
}

// Once a row is fully in view its copy goes, and the rows linked to it are examined again, so
// another row of the same category can take the free edge.
void ListView::removeStackable(const ListRowPtr& r) {
  removeGroup(r->stackableView);
  for (Edge* edge : {&topEdge, &bottomEdge}) {
    const auto entry = edge->find(r->category);
    if (entry != edge->end() && entry->second == r) edge->erase(entry);
  }
  const ListRowPtr next = r->nextStackable.lock();
  const ListRowPtr previous = r->previousStackable.lock();
  // Cleared before the calls below, which may set new links.
  r->nextStackable.reset();
  r->previousStackable.reset();
  if (next) renderStackable(next, 1);
  if (previous) renderStackable(previous, 1);
}

// Empties the list but keeps the listeners and the header, so it can be filled again.
void ListView::clearAll() {
  for (auto& r : rows) {
    dropView(*r);
    removeGroup(r->stackableView);
  }
  for (auto& f : forced) removeGroup(f.row->stackableView);
  forced.clear();
  for (Edge* edge : {&topEdge, &bottomEdge}) {
    // An edge can still hold a row that was already taken out of the list, whose copy the loops
    // above do not reach.
    for (auto& [category, r] : *edge) removeGroup(r->stackableView);
    edge->clear();
  }
  scrollTarget = -1;
  maxShown = -1;
  loadingIdx = -1;
  minShown = 1;
  rows.clear();
  stackableInList.clear();
  hasCategoryInList = false;
  speed = 0;
  bounceBack = false;
  absoluteScroll = 0;
  aggregated = 0;
}

// Clears the rows and copies first, then stops the frame and touch calls that would work on them.
void ListView::dispose() {
  clearAll();
  app.runtime().removeListener(frameListener);
  events().removeListener(touchListener);
  removeGroup(stackableGroup);
  removeGroup(header);
}

}  // namespace game
