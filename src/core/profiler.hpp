// A timing aid for developers: each tick prints the milliseconds since the last tick and since
// the profiler was made, read from the clock it is given (the application's run-time clock).
#pragma once

#include <functional>
#include <string_view>

namespace game {

class Profiler {
 public:
  explicit Profiler(std::function<double()> clockMs);

  void addTick(std::string_view label);

 private:
  std::function<double()> clock;
  double initialTime;
  double lastTick;
};

}  // namespace game
