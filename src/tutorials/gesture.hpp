// The swipe recogniser: a stroke fed touch by touch belongs to the first target whose bounds hold its
// start (or that takes the whole screen); one that ends mainly along an axis and moved less across
// it than along it calls the target with "left", "right", "top" or "bottom".
#pragma once

#include "engine/core/owner.hpp"
#include "engine/display/displayObject.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Event;
}

namespace game {

// The direction of a stroke from its first and last points; none when both axes move alike.
std::optional<std::string> classifySwipe(engine::Point first, engine::Point last);
// Summed over consecutive points, the movement across the direction is smaller than along it.
bool isStraightStroke(const std::vector<engine::Point>& points, std::string_view direction);

class Gesture {
 public:
  using Handler = std::function<void(std::string_view direction)>;

  void addTarget(engine::DisplayObject& target, Handler handler, bool fullScreenTouch);
  void removeTarget(const engine::DisplayObject& target);
  // True when a stroke ended with a direction, false when it ended without one, nothing while
  // it goes on (or when no target took it).
  std::optional<bool> manualTouchEvent(const engine::Event& touch);

 private:
  struct Target {
    engine::Ref<engine::DisplayObject> object;
    Handler handler;
    bool fullScreen;
  };

  std::vector<Target> targets;
  engine::Ref<engine::DisplayObject> strokeTarget;
  bool stroking = false;
  std::vector<engine::Point> points;
};

}  // namespace game
