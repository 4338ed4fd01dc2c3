/*
 * Holds the tweens in one vector and moves them on in advance(). An entry waits for its start
 * time, reads its start values, and is done at the end of its time or when cancelled. Cancelling
 * only sets a flag; entries are erased at the end of advance(), so indices hold while callbacks
 * add or cancel tweens.
 */
#include "engine/transition/transitions.hpp"

#include <algorithm>

namespace engine {

TransitionId Transitions::to(DisplayObject& target, Tween tween) {
  const auto id = nextId++;
  const double start = currentMs + std::max(0.0, tween.delayMs);
  entries.push_back({id, Ref<DisplayObject>(target), std::move(tween), start});
  return TransitionId(id);
}

TransitionId Transitions::from(DisplayObject& target, Tween tween) {
  // Swaps each given value with the current one: an alpha of 1 with 0 given is set to 0 now and
  // tweens to 1. The given values also stay in place during a delay.
  for (auto& [property, value] : tween.to) {
    const float current = target.get(property);
    target.set(property, value);
    value = current;
  }
  return to(target, std::move(tween));
}

void Transitions::cancel(TransitionId id) {
  for (auto& e : entries) {
    if (TransitionId(e.id) == id) e.done = true;
  }
}

void Transitions::cancelAllOf(const DisplayObject& target) {
  for (auto& e : entries) {
    if (e.target.ownerId() == target.ownerId()) e.done = true;
  }
}

// Also true during the delay, and false as soon as the target is gone.
bool Transitions::isRunning(TransitionId id) const {
  return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
    return TransitionId(e.id) == id && !e.done && e.target;
  });
}

void Transitions::advance(double nowMs) {
  currentMs = nowMs;
  // Tweens added by a callback wait for the next call.
  const auto count = entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries[i].done || nowMs < entries[i].startMs) continue;
    DisplayObject* target = entries[i].target.get();
    if (!target) {
      entries[i].done = true;
      continue;
    }
    auto& e = entries[i];
    if (!e.started) {
      e.started = true;
      // Kept in the order of `tween.to`, so one index serves both lists.
      for (const auto& [property, value] : e.tween.to) e.startValues.push_back(target->get(property));
    }
    const double elapsed = nowMs - e.startMs;
    // A time of zero or less jumps to the end without dividing; 125 ms of 500 give 0.25.
    const double t = e.tween.timeMs <= 0 ? 1.0 : std::min(1.0, elapsed / e.tween.timeMs);
    // The end is exactly 1 whatever the curve returns.
    const double eased = t >= 1 ? 1.0 : e.tween.easing(t);
    for (std::size_t p = 0; p < e.tween.to.size(); ++p) {
      const auto [property, end] = e.tween.to[p];
      const float begin = e.startValues[p];
      target->set(property, static_cast<float>(begin + (end - begin) * eased));
    }
    if (t >= 1) {
      // Set before the callback, which thus sees this transition as no longer running.
      e.done = true;
      const auto onComplete = std::move(e.tween.onComplete);  // entries may grow while it runs
      if (onComplete) onComplete();
    }
  }
  std::erase_if(entries, [](const Entry& e) { return e.done; });
}

}  // namespace engine
