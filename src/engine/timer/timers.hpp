// Millisecond timers on the frame clock: once, repeating for ever, or N times. A due timer fires
// at most once per tick and never catches up (a 1 ms repeating timer fires once per frame).
#pragma once

#include "engine/core/owner.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class TimerId {
 public:
  TimerId() = default;
  explicit TimerId(std::uint64_t v) : value(v) {}
  bool isValid() const { return value != 0; }
  friend bool operator==(TimerId, TimerId) = default;

 private:
  std::uint64_t value = 0;
};

inline constexpr int REPEAT_FOREVER = 0;

class Timers {
 public:
  // Fires after delayMs, `iterations` times (REPEAT_FOREVER: until cancelled).
  TimerId performWithDelay(OwnerId owner, double delayMs, std::function<void()> fn,
                           int iterations = 1);
  void cancel(TimerId id);
  void cancelAllOf(OwnerId owner);
  void pause(TimerId id);
  void resume(TimerId id);
  bool isPending(TimerId id) const;

  // The App calls this once per tick with the tick's time.
  void fireDue(double nowMs);
  void setNow(double nowMs) { currentMs = nowMs; }
  double now() const { return currentMs; }

 private:
  struct Entry {
    std::uint64_t id;
    OwnerId owner;
    double delayMs;
    double dueMs;
    int remaining;  // REPEAT_FOREVER for ever
    std::function<void()> fn;
    bool paused = false;
    double pausedLeftMs = 0;
    bool done = false;
  };
  Entry* find(TimerId id);
  const Entry* find(TimerId id) const;

  std::vector<Entry> entries;
  std::uint64_t nextId = 1;
  double currentMs = 0;
};

}  // namespace engine
