#include "core/preciseClock.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace game {
namespace {

const auto START = std::chrono::steady_clock::now();

}  // namespace

PreciseClock::PreciseClock()
    : PreciseClock(
          [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
          },
          [] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                             START)
                .count();
          }) {}

PreciseClock::PreciseClock(EpochSeconds seconds, RunMilliseconds milliseconds)
    : epochSeconds(std::move(seconds)), runMilliseconds(std::move(milliseconds)) {}

std::int64_t PreciseClock::getPreciseTimeStamp() {
  const auto runMs = static_cast<std::int64_t>(std::floor(runMilliseconds()));
  // The two clocks are not aligned, so the sum can step back within a second; hold it instead.
  last = std::max(last, epochSeconds() * 1000 + runMs % 1000);
  return last;
}

}  // namespace game
