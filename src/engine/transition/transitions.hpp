// Tweens of display properties over time with easing. Start values are read when the delay
// ends; completion callbacks run in the transitions step of the frame. A transition ends with
// its target: nothing runs on a removed object.
#pragma once

#include "engine/display/displayObject.hpp"
#include "engine/transition/easing.hpp"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

struct Tween {
  std::vector<std::pair<Property, float>> to;
  double timeMs = 500;
  double delayMs = 0;
  Easing easing = easing::linear;
  std::function<void()> onComplete;
};

class TransitionId {
 public:
  TransitionId() = default;
  explicit TransitionId(std::uint64_t v) : value(v) {}
  bool isValid() const { return value != 0; }
  friend bool operator==(TransitionId, TransitionId) = default;

 private:
  std::uint64_t value = 0;
};

class Transitions {
 public:
  TransitionId to(DisplayObject& target, Tween tween);
  // Sets the properties to the given values now and tweens them back to where they were.
  TransitionId from(DisplayObject& target, Tween tween);
  void cancel(TransitionId id);
  void cancelAllOf(const DisplayObject& target);
  bool isRunning(TransitionId id) const;

  void advance(double nowMs);  // once per tick, by the App
  void setNow(double nowMs) { currentMs = nowMs; }

 private:
  struct Entry {
    std::uint64_t id;
    Ref<DisplayObject> target;
    Tween tween;
    double startMs;
    bool started = false;
    std::vector<float> startValues;
    bool done = false;
  };

  std::vector<Entry> entries;
  std::uint64_t nextId = 1;
  double currentMs = 0;
};

}  // namespace engine
