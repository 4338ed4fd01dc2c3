#include "core/preciseClock.hpp"

#include <algorithm>
#include <cmath>

namespace game {

PreciseClock::PreciseClock(EpochSeconds seconds, RunMilliseconds milliseconds)
    : epochSeconds(std::move(seconds)), runMilliseconds(std::move(milliseconds)) {}

std::int64_t PreciseClock::getPreciseTimeStamp() {
  const auto runMs = static_cast<std::int64_t>(std::floor(runMilliseconds()));
  // The two clocks are not aligned, so the sum can step back within a second; hold it instead.
  last = std::max(last, epochSeconds() * 1000 + runMs % 1000);
  return last;
}

}  // namespace game
