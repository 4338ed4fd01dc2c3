/*
 * Each tick reads the clock once, so both printed figures share one instant and the logging time
 * falls into the next gap.
 */
#include "core/profiler.hpp"

#include "engine/core/log.hpp"

namespace game {

// Members initialise in declaration order, so clock must stay declared ahead of initialTime, which
// calls it.
Profiler::Profiler(std::function<double()> clockMs)
    : clock(std::move(clockMs)), initialTime(clock()), lastTick(initialTime) {}

void Profiler::addTick(std::string_view label) {
  const double now = clock();
  engine::log::info("--->[{}]\tdiff: {} \t| cumul \t{}", label, now - lastTick, now - initialTime);
  lastTick = now;
}

}  // namespace game
