// The game's millisecond time stamp for stored rows and posted scores: epoch seconds times 1000
// plus the last three digits of the run-time clock's milliseconds, never going backwards in a run.
#pragma once

#include <cstdint>
#include <functional>

namespace game {

class PreciseClock {
 public:
  using EpochSeconds = std::function<std::int64_t()>;
  using RunMilliseconds = std::function<double()>;

  PreciseClock(EpochSeconds epochSeconds, RunMilliseconds runMilliseconds);

  std::int64_t getPreciseTimeStamp();

 private:
  EpochSeconds epochSeconds;
  RunMilliseconds runMilliseconds;
  std::int64_t last = 0;
};

}  // namespace game
