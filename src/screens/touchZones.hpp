// The touch zones of the ranking screens. The zone a touch began in is the one that runs when
// the touch ends in any zone, so a finger that slides from one zone to another runs the first;
// "cancelled" in a zone forgets it. Where zones overlap, the one added first takes the touch.
#pragma once

#include "engine/display/geometry.hpp"
#include "engine/events/event.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace game {

class TouchZones {
 public:
  // The back, main and settings buttons along the bottom of the ranking board and hub.
  static constexpr engine::Point BACK{44, 440}, MAIN{124, 440}, SETTINGS{273, 440};
  static constexpr float BUTTON_RADIUS = 30;

  void addBottomButtons(std::function<void()> back, std::function<void()> main, std::function<void()> settings);
  void addCircle(engine::Point centre, float radius, std::function<void()> action);
  void addRect(float left, float top, float right, float bottom, std::function<void()> action);

  // True when the touch is in a zone (the screen then takes it).
  bool touched(const engine::Event& touch);
  void forgetPress() { pressed.reset(); }

 private:
  struct Zone {
    std::function<bool(float x, float y)> contains;
    std::function<void()> action;
  };
  std::optional<std::size_t> zoneAt(float x, float y) const;

  std::vector<Zone> zones;
  std::optional<std::size_t> pressed;
};

}  // namespace game
