/*
 * Moves a row of pages with the finger and settles it on a whole page. A touch goes through
 * touch(), which records the start, drags the board and fades the static groups along, and at the
 * end reports a tap on a zone or hands over to changePage(), where the slide, the static
 * cross-fade, the dots and the visibility of the pages are brought into step. Two ways of counting
 * are in use: current and lastPage count from 0, while the keys of elements and statics and the
 * page stored in a zone count from 1, hence the many current + 1.
 */
#include "ui/springBoard.hpp"

#include "core/planeGeometry.hpp"
#include "core/tools.hpp"
#include "engine/display/stage.hpp"
#include "engine/json/values.hpp"

#include <algorithm>
#include <cmath>

namespace game {

SpringBoard& SpringBoard::newSpringBoard(engine::App& app, Tools& tools, SpringBoardConfiguration configuration) {
  engine::Group& parent = configuration.superGroup ? *configuration.superGroup : app.stage().scenes();
  return parent.add(std::make_unique<SpringBoard>(app, tools, std::move(configuration)));
}

// config is declared before space, originX and originY and so is initialised first; they read the
// member, since the parameter has already been moved from.
SpringBoard::SpringBoard(engine::App& app, Tools& tools, SpringBoardConfiguration configuration)
    : app(app),
      tools(tools),
      config(std::move(configuration)),
      space(config.pageSpace.value_or(engine::CONTENT_WIDTH)),
      originX(config.x),
      originY(config.y) {
  config.pageSpace = space;
  setPosition(originX, originY);
  if (config.showPages && config.pagesConfiguration) {
    const auto& dotsConfig = *config.pagesConfiguration;
    dotSheet = engine::ImageSheet{dotsConfig.spriteName, static_cast<int>(dotsConfig.frameWidth),
                                  static_cast<int>(dotsConfig.frameHeight), 2};
  }
}

engine::Group& SpringBoard::parentGroup() {
  if (engine::Group* group = parent()) return *group;
  return config.superGroup ? *config.superGroup : app.stage().scenes();
}

void SpringBoard::setEventListener() {
  if (touchListener.isValid()) return;
  touchListener = app.runtime().addListener("touch", ownerId(), [this](const engine::Event& event) {
    touch(event);
    return false;
  });
}

void SpringBoard::unsetEventListener() {
  if (!touchListener.isValid()) return;
  app.runtime().removeListener(touchListener);
  touchListener = {};
}

void SpringBoard::addDisplayObject(engine::DisplayObject& object, int page, std::optional<nlohmann::json> zone,
                                   std::string id) {
  if (page > 1) {
    // Objects come placed as if on page 1 and are shifted to their own page: with a space of 300,
    // page 3 adds 600 to x.
    object.setX(object.x() + static_cast<float>(page - 1) * space);
    if (lastPage < page) {
      // lastPage is an index from 0, page a number from 1: page 3 makes it 2.
      lastPage = page - 1;
      updatePage();
    }
  }
  elements[page].push_back({engine::Ref<engine::DisplayObject>(object), std::move(id)});
  if (object.parent() != this) reparent(object);
  if (!app.transitions().isRunning(pageTransition)) object.setVisible(page == current + 1);
  if (zone) {
    (*zone)["page"] = page;
    touchables.push_back({std::move(*zone), engine::Ref<engine::DisplayObject>(object)});
  }
}

void SpringBoard::addStaticElement(const nlohmann::json& objectConfiguration, int page) {
  engine::Ref<engine::Group>& slot = statics[page];
  if (!slot) {
    // The group hangs in the board's parent, not in the board, so a slide does not move it. It
    // starts transparent unless its page is the current one.
    auto& group = parentGroup().emplace<engine::Group>();
    if (page != current + 1) group.setAlpha(0);
    slot = group;
  }
  tools.loadObjectWithConfiguration(objectConfiguration, slot.get());
}

std::optional<std::pair<engine::DisplayObject*, std::size_t>> SpringBoard::findPreviousDisplayObject(
    const std::string& id, int page) const {
  const auto found = elements.find(page);
  if (found == elements.end()) return std::nullopt;
  for (std::size_t i = 0; i < found->second.size(); ++i) {
    const PageElement& entry = found->second[i];
    if (entry.id == id && entry.object) return std::make_pair(entry.object.get(), i);
  }
  return std::nullopt;
}

void SpringBoard::changePageDisplayObject(engine::DisplayObject& object, const std::string& id, int page,
                                          std::optional<nlohmann::json> zone) {
  object.setAlpha(0);
  const engine::Ref<engine::DisplayObject> incoming(object);
  // Runs either at once or when the fade-out ends. By then the object may be gone, so it is held
  // through a Ref and tested first.
  const auto fadeIn = [this, incoming, id, page](std::optional<nlohmann::json> newZone) {
    if (!incoming) return;
    addDisplayObject(*incoming.get(), page, std::move(newZone), id);
    app.transitions().to(*incoming.get(), {{{engine::Property::ALPHA, 1}}, REPLACE_FADE_MS});
  };
  const auto previous = findPreviousDisplayObject(id, page);
  if (!previous) {
    fadeIn(std::move(zone));
    return;
  }
  const engine::Ref<engine::DisplayObject> outgoing(previous->first);
  app.transitions().to(*previous->first, {{{engine::Property::ALPHA, 0}}, REPLACE_FADE_MS, 0, engine::easing::linear,
                                          [this, outgoing, page, fadeIn, zone = std::move(zone)] {
                                            // The old object's zone and list entry go before the
                                            // new one is added, so its tap area cannot answer for
                                            // the replacement and a later search by id finds the
                                            // new object.
                                            std::erase_if(touchables, [&](const Zone& z) { return z.object == outgoing; });
                                            std::erase_if(elements[page], [&](const PageElement& e) {
                                              return e.object == outgoing;
                                            });
                                            if (outgoing) outgoing->removeFromParent();
                                            fadeIn(zone);
                                          }});
}

// Reads current as the page being left, so changePage() calls it before storing the new page. A
// fade still waiting or running from an earlier change is cancelled first, or both would work on
// the same groups.
void SpringBoard::fadeStatics(double durationMs, int toPage) {
  app.timers().cancel(plumoTimer);
  app.transitions().cancel(plumoTransition);
  engine::Group* from = staticGroup(current + 1);
  engine::Group* to = staticGroup(toPage + 1);
  // A neighbour that a drag made visible must not stay behind when the page settles elsewhere.
  for (auto& [page, group] : statics) {
    if (group && group.get() != from && group.get() != to && group->alpha() > 0) {
      app.transitions().to(*group.get(), {{{engine::Property::ALPHA, 0}}, durationMs / 2});
    }
  }
  const engine::Ref<engine::Group> target(to);
  if (from && from->alpha() > 0) {
    // The fade-out takes only the share of its half that the drag has left: over 400 ms, a group
    // at alpha 1 fades out in 200 ms and the next comes in over 200; at alpha 0.5 it takes 100 ms
    // and leaves 300.
    const double outMs = durationMs / 2 * from->alpha();
    plumoTransition = app.transitions().to(
        *from, {{{engine::Property::ALPHA, 0}}, outMs, 0, engine::easing::linear, [this, target, durationMs, outMs] {
                  if (target) {
                    plumoTransition = app.transitions().to(*target.get(), {{{engine::Property::ALPHA, 1}}, durationMs - outMs});
                  }
                }});
    return;
  }
  if (!to) return;
  plumoTimer = app.timers().performWithDelay(ownerId(), durationMs / 2, [this, target, durationMs] {
    if (target) plumoTransition = app.transitions().to(*target.get(), {{{engine::Property::ALPHA, 1}}, durationMs});
  });
}

void SpringBoard::changePage(int page) {
  app.transitions().cancel(pageTransition);
  const float target = originX - static_cast<float>(page) * space;
  // The time follows the distance still to go: with a space of 300 and 150 to go, it is 150 / 300
  // * 400 = 200 ms.
  const double durationMs = std::abs(x() - target) / space * SLIDE_MS;
  fadeStatics(durationMs, page);
  current = page;
  updatePage();
  showPages(true);

  const auto arrived = [this, page] {
    showPages(false);
    engine::Event changed("springBoardPageChanged");
    changed.set("page", page + 1);
    dispatchEvent(changed);
  };
  if (durationMs <= 0) {
    setX(target);
    arrived();
    return;
  }
  pageTransition = app.transitions().to(*this, {{{engine::Property::X, target}}, durationMs, 0, engine::easing::outQuad, arrived});
}

// The pointer leads into touchables and does not outlast a change to that list; touch() therefore
// keeps a copy of the record.
const nlohmann::json* SpringBoard::checkTouchables(engine::Point point) const {
  const Box probe{point.x, point.y, ZONE_PROBE, ZONE_PROBE};
  for (const Zone& zone : touchables) {
    if (engine::json::getInt(zone.record, "page", 0) != current + 1) continue;
    // Zones are relative to the origin of a settled page, without the page shift, so originX is
    // added and not the board's moving x. Where zones overlap, the one added first wins.
    const Box area{static_cast<float>(engine::json::getNumber(zone.record, "x", 0)) + originX,
                   static_cast<float>(engine::json::getNumber(zone.record, "y", 0)) + originY,
                   static_cast<float>(engine::json::getNumber(zone.record, "w", 0)),
                   static_cast<float>(engine::json::getNumber(zone.record, "h", 0))};
    if (rectIntersect(area, probe)) return &zone.record;
  }
  return nullptr;
}

void SpringBoard::updatePage() {
  if (!dotSheet || !config.pagesConfiguration) return;
  const PageDotsConfiguration& dotsConfig = *config.pagesConfiguration;
  engine::Group& holder = config.superGroup ? *config.superGroup : parentGroup();
  if (lastDot != lastPage) {
    // A new page recentres the row, so the old dots are moved as well and only the missing ones
    // are created. With 3 pages, frames 10 wide, margin 5 and x 160, first is floor(160 - 10) + 5
    // = 155 and the dots stand at 155, 170 and 185, plus originX.
    const float first = std::floor(dotsConfig.x - static_cast<float>(lastPage) / 2 * dotsConfig.frameWidth) + dotsConfig.margin;
    for (int i = 0; i <= lastPage; ++i) {
      if (i > lastDot) {
        auto& group = holder.emplace<engine::Group>();
        auto& on = group.emplace<engine::Image>(*dotSheet, 1, dotsConfig.frameWidth, dotsConfig.frameHeight);
        auto& off = group.emplace<engine::Image>(*dotSheet, 2, dotsConfig.frameWidth, dotsConfig.frameHeight);
        dots.push_back({group, on, off});
      }
      if (auto* dot = dots[static_cast<std::size_t>(i)].group.get()) {
        dot->setPosition(first + static_cast<float>(i) * (dotsConfig.frameWidth + dotsConfig.margin) + originX,
                         dotsConfig.y + originY);
      }
    }
    lastDot = lastPage;
  }
  for (std::size_t i = 0; i < dots.size(); ++i) {
    const bool isCurrent = static_cast<int>(i) == current;
    if (auto* on = dots[i].current.get()) on->setVisible(isCurrent);
    if (auto* off = dots[i].other.get()) off->setVisible(!isCurrent);
  }
}

void SpringBoard::showPages(bool all) {
  for (const auto& [page, list] : elements) {
    for (const PageElement& entry : list) {
      if (entry.object) entry.object->setVisible(all || page == current + 1);
    }
  }
}

void SpringBoard::clearGesture() {
  lastPosition.reset();
  initialTouchX.reset();
  initialTouchTime.reset();
  resist.reset();
}

void SpringBoard::dragStatics(float total) {
  engine::Group* own = staticGroup(current + 1);
  if (!own) return;
  // ratio falls from 1 to 0 over the first half page and on to -1 over the second. With a space of
  // 300, a drag of 75 leaves the page's own group at alpha 0.5; a drag of 225 gives -0.5, so the
  // own group is gone and the neighbour stands at 0.5.
  const float ratio = 1 - std::abs(total) / (space / 2);
  if (ratio >= 0) {
    own->setAlpha(ratio);
    return;
  }
  if (ratio < -1) return;
  own->setAlpha(0);
  engine::Group* neighbour = nullptr;
  if (total < 0) neighbour = staticGroup(current + 2);
  if (total > 0 && current > 0) neighbour = staticGroup(current);
  if (neighbour) neighbour->setAlpha(-ratio);
}

void SpringBoard::touch(const engine::Event& event) {
  const auto x = static_cast<float>(event.getNumber("x"));
  const auto y = static_cast<float>(event.getNumber("y"));
  const float w = width();
  const float h = height();
  if (x < originX - w || x > originX + w || y < originY - h || y > originY + h) return;
  const std::string phase = event.getText("phase");
  const double time = event.getNumber("time");

  if (phase == "began") {
    hasBegan = true;
    const nlohmann::json* zone = checkTouchables({x, y});
    element = zone ? std::optional<nlohmann::json>(*zone) : std::nullopt;
    initialTouchX = x;
    lastPosition = x;
    initialTouchTime = time;
    return;
  }
  // clearGesture() empties the start, so a move or an end without a new "began" is dropped here.
  if (!initialTouchX) hasBegan = false;
  if (!hasBegan) return;
  const float delta = x - lastPosition.value_or(0);
  const float total = x - *initialTouchX;

  if (phase == "moved") {
    showPages(true);
    const bool beyondEdge = (current == 0 && total > 0) || (current == lastPage && total < 0);
    resist = beyondEdge ? EDGE_RESISTANCE : 1.f;
    dragStatics(total);
    // Only the board's step is damped, not the finger's distance: a move of 50 beyond the edge
    // shifts the board by 10, while total still grows by 50.
    setX(this->x() + delta * *resist);
    lastPosition = x;
    return;
  }

  const double durationMs = time - initialTouchTime.value_or(time);
  if (durationMs < TAP_TIME_MS && std::abs(total) < TAP_DISTANCE && element) {
    engine::Event touched("elementTouched");
    touched.set("touchable", engine::EventValue(std::make_shared<const nlohmann::json>(*element)));
    touched.set("x", x).set("y", y);
    clearGesture();
    showPages(false);
    dispatchEvent(touched);
    return;
  }
  // resist is empty when no move came, and an empty optional differs from 1, so a plain press
  // settles on the current page just like a pull beyond the edge.
  if (resist != 1.f) {
    clearGesture();
    changePage(current);
    return;
  }
  // Slow drags must pass half a page, quick ones only SWIPE_DISTANCE: with a space of 300, 40
  // points in 200 ms turn the page, 40 points in 600 ms do not.
  const bool swipe = (durationMs > SWIPE_TIME_MS && std::abs(total) > space / 2) ||
                     (durationMs <= SWIPE_TIME_MS && std::abs(total) > SWIPE_DISTANCE);
  clearGesture();
  element.reset();
  hasBegan = false;
  if (!swipe) {
    changePage(current);
  } else if (total > 0) {
    changePage(current - 1);
  } else {
    changePage(current + 1);
  }
}

engine::DisplayObject* SpringBoard::pageDot(int page) const {
  if (page < 0 || page >= static_cast<int>(dots.size())) return nullptr;
  return dots[static_cast<std::size_t>(page)].group.get();
}

int SpringBoard::pageDotFrame(int page) const {
  if (page < 0 || page >= static_cast<int>(dots.size())) return 0;
  const auto* on = dots[static_cast<std::size_t>(page)].current.get();
  return on && on->isVisible() ? 1 : 2;
}

engine::Group* SpringBoard::staticGroup(int page) const {
  const auto found = statics.find(page);
  return found == statics.end() ? nullptr : found->second.get();
}

std::vector<engine::DisplayObject*> SpringBoard::pageElements(int page) const {
  std::vector<engine::DisplayObject*> objects;
  if (const auto found = elements.find(page); found != elements.end()) {
    for (const PageElement& entry : found->second) {
      if (entry.object) objects.push_back(entry.object.get());
    }
  }
  return objects;
}

void SpringBoard::dispose() {
  unsetEventListener();
  app.timers().cancel(plumoTimer);
  app.transitions().cancel(plumoTransition);
  app.transitions().cancel(pageTransition);
  // The static groups are not children of the board, so they are taken out one by one.
  for (auto& [page, group] : statics) {
    if (group) group->removeFromParent();
  }
  statics.clear();
  touchables.clear();
  // Last, because the parent holds the board and may drop it here.
  removeFromParent();
}

}  // namespace game
