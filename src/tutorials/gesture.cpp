/*
 * Turns touch events into swipes on registered targets. A "began" touch picks the target, later
 * touches collect points, and the end of the stroke classifies it and calls the target's handler
 * if it was straight enough. One stroke is tracked at a time.
 */
#include "tutorials/gesture.hpp"

#include "engine/events/event.hpp"

#include <algorithm>
#include <cmath>

namespace game {

// Differences are first minus last, so a positive h is a move to the left: (100, 50) to (40, 60)
// gives h = 60, v = -10 and "left". A tap or an exact diagonal has no direction.
std::optional<std::string> classifySwipe(engine::Point first, engine::Point last) {
  const float h = first.x - last.x;
  const float v = first.y - last.y;
  if (std::fabs(h) > std::fabs(v)) return h > 0 ? "left" : "right";
  if (std::fabs(v) > std::fabs(h)) return v > 0 ? "top" : "bottom";
  return std::nullopt;
}

// Sums the absolute steps, so wobbling counts even if it cancels out. For "right", (0, 0), (30,
// 5), (60, 0) gives 60 along and 10 across: straight. Fewer than two points give 0 and 0, which
// fails.
bool isStraightStroke(const std::vector<engine::Point>& points, std::string_view direction) {
  float along = 0;
  float across = 0;
  const bool horizontal = direction == "left" || direction == "right";
  for (std::size_t i = 1; i < points.size(); ++i) {
    const float dx = std::fabs(points[i].x - points[i - 1].x);
    const float dy = std::fabs(points[i].y - points[i - 1].y);
    along += horizontal ? dx : dy;
    across += horizontal ? dy : dx;
  }
  return across < along;
}

void Gesture::addTarget(engine::DisplayObject& target, Handler handler, bool fullScreenTouch) {
  targets.push_back({target, std::move(handler), fullScreenTouch});
}

void Gesture::removeTarget(const engine::DisplayObject& target) {
  std::erase_if(targets, [&target](const Target& t) { return t.object.get() == &target; });
}

std::optional<bool> Gesture::manualTouchEvent(const engine::Event& touch) {
  const std::string phase = touch.getText("phase");
  const engine::Point at{static_cast<float>(touch.getNumber("x")), static_cast<float>(touch.getNumber("y"))};
  if (phase == "began") {
    points.clear();
    stroking = false;
    // The first match in order of registration wins, so a full-screen target hides those added
    // after it. A point exactly on an edge is outside.
    for (const Target& target : targets) {
      const auto* object = target.object.get();
      if (!object) continue;
      const engine::Bounds b = object->contentBounds();
      if (target.fullScreen || (b.xMin < at.x && at.x < b.xMax && b.yMin < at.y && at.y < b.yMax)) {
        strokeTarget = target.object;
        stroking = true;
        points.push_back(at);
        break;
      }
    }
    return std::nullopt;
  }
  if (!stroking) return std::nullopt;
  points.push_back(at);
  // Any phase other than "began" and "moved" ends the stroke.
  if (phase == "moved") return std::nullopt;
  std::optional<bool> result;
  // The target may have been removed or destroyed during the stroke, so it is looked up again; if
  // it is gone, the result stays empty.
  const auto it = std::find_if(targets.begin(), targets.end(), [this](const Target& t) {
    return t.object.get() && t.object.get() == strokeTarget.get();
  });
  if (it != targets.end()) {
    const auto direction = classifySwipe(points.front(), points.back());
    // True means a direction was found, even when the stroke is too crooked for the handler to be
    // called.
    result = direction.has_value();
    if (direction && isStraightStroke(points, *direction)) {
      // A copy, because the handler may call removeTarget and so destroy the stored one while it
      // runs.
      const Handler handler = it->handler;
      handler(*direction);
    }
  }
  points.clear();
  strokeTarget = nullptr;
  stroking = false;
  return result;
}

}  // namespace game
