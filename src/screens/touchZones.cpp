/*
 * Keeps an ordered list of zones, each a hit test paired with an action, and feeds touches through
 * it. touched() looks up the zone under the finger and remembers its index at "began", then runs
 * that zone's action at "ended".
 */
#include "screens/touchZones.hpp"

#include <cmath>
#include <utility>

namespace game {

void TouchZones::addBottomButtons(std::function<void()> back, std::function<void()> main,
                                  std::function<void()> settings) {
  addCircle(BACK, BUTTON_RADIUS, std::move(back));
  addCircle(MAIN, BUTTON_RADIUS, std::move(main));
  addCircle(SETTINGS, BUTTON_RADIUS, std::move(settings));
}

void TouchZones::addCircle(engine::Point centre, float radius, std::function<void()> action) {
  // The rim itself is outside: for BACK at x 44 with radius 30, a touch at x 73 on the centre line
  // hits and one at x 74 misses.
  zones.push_back({[centre, radius](float x, float y) { return std::hypot(x - centre.x, y - centre.y) < radius; },
                   std::move(action)});
}

void TouchZones::addRect(float left, float top, float right, float bottom, std::function<void()> action) {
  // Unlike a circle, a rectangle includes its edges.
  zones.push_back({[=](float x, float y) { return x >= left && x <= right && y >= top && y <= bottom; },
                   std::move(action)});
}

std::optional<std::size_t> TouchZones::zoneAt(float x, float y) const {
  for (std::size_t i = 0; i < zones.size(); ++i) {
    if (zones[i].contains(x, y)) return i;
  }
  return std::nullopt;
}

bool TouchZones::touched(const engine::Event& touch) {
  const auto zone = zoneAt(static_cast<float>(touch.getNumber("x")), static_cast<float>(touch.getNumber("y")));
  // A touch outside the zones changes nothing, so a remembered press survives it.
  if (!zone) return false;
  const auto phase = touch.getText("phase");
  if (phase == "began") {
    pressed = zone;
  } else if (phase == "cancelled") {
    pressed.reset();
  } else if (phase == "ended" && pressed) {
    // The press is forgotten before the action runs, so another "ended" without a new "began" runs
    // nothing.
    const auto run = zones[*std::exchange(pressed, std::nullopt)].action;
    run();  // a copy: the action may leave the screen and clear the zones
  }
  return true;
}

}  // namespace game
