#include "engine/timer/timers.hpp"

#include <algorithm>

namespace engine {
namespace {

// Tick times are sums of 1000/60; keep rounding from pushing a due timer to the next tick.
constexpr double TOLERANCE_MS = 1e-6;

}  // namespace

TimerId Timers::performWithDelay(OwnerId owner, double delayMs, std::function<void()> fn,
                                 int iterations) {
  const auto id = nextId++;
  delayMs = std::max(0.0, delayMs);
  entries.push_back({id, owner, delayMs, currentMs + delayMs,
                     iterations < 0 ? REPEAT_FOREVER : iterations, std::move(fn)});
  return TimerId(id);
}

Timers::Entry* Timers::find(TimerId id) {
  for (auto& e : entries) {
    if (TimerId(e.id) == id && !e.done) return &e;
  }
  return nullptr;
}

const Timers::Entry* Timers::find(TimerId id) const {
  for (const auto& e : entries) {
    if (TimerId(e.id) == id && !e.done) return &e;
  }
  return nullptr;
}

void Timers::cancel(TimerId id) {
  if (auto* e = find(id)) e->done = true;
}

void Timers::cancelAllOf(OwnerId owner) {
  for (auto& e : entries) {
    if (e.owner == owner) e.done = true;
  }
}

void Timers::pause(TimerId id) {
  auto* e = find(id);
  if (!e || e->paused) return;
  e->paused = true;
  e->pausedLeftMs = std::max(0.0, e->dueMs - currentMs);
}

void Timers::resume(TimerId id) {
  auto* e = find(id);
  if (!e || !e->paused) return;
  e->paused = false;
  e->dueMs = currentMs + e->pausedLeftMs;
}

bool Timers::isPending(TimerId id) const {
  const auto* e = find(id);
  return e && Owner::isAlive(e->owner);
}

void Timers::fireDue(double nowMs) {
  currentMs = nowMs;
  // Timers added by a callback start counting now and are not looked at in this pass.
  const auto count = entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries[i].done || entries[i].paused || entries[i].dueMs > nowMs + TOLERANCE_MS) continue;
    if (!Owner::isAlive(entries[i].owner)) {
      entries[i].done = true;
      continue;
    }
    auto& e = entries[i];
    if (e.remaining != REPEAT_FOREVER && --e.remaining == 0) e.done = true;
    // Keep the schedule, but a timer that fell a whole period behind starts again from now.
    e.dueMs += std::max(e.delayMs, 1e-9);
    if (e.dueMs <= nowMs + TOLERANCE_MS) e.dueMs = nowMs + e.delayMs;
    const auto fn = e.fn;  // entries may grow while it runs
    fn();
  }
  std::erase_if(entries, [](const Entry& e) { return e.done || !Owner::isAlive(e.owner); });
}

}  // namespace engine
