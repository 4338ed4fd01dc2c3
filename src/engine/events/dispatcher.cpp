#include "engine/events/dispatcher.hpp"

#include <algorithm>

namespace engine {

ListenerId EventDispatcher::addListener(std::string_view name, OwnerId owner, ListenerFn fn) {
  const auto id = nextId++;
  entries.push_back({id, std::string(name), owner, nullptr, std::move(fn)});
  return ListenerId(id);
}

ListenerId EventDispatcher::addObjectListener(std::string_view name, OwnerId owner,
                                              Listener& object) {
  for (const auto& e : entries) {
    if (!e.removed && e.object == &object && e.name == name && e.owner == owner) {
      return ListenerId(e.id);
    }
  }
  const auto id = nextId++;
  entries.push_back({id, std::string(name), owner, &object, {}});
  return ListenerId(id);
}

void EventDispatcher::removeListener(ListenerId id) {
  for (auto& e : entries) {
    if (ListenerId(e.id) == id) e.removed = true;
  }
  marked = true;
  compact();
}

void EventDispatcher::removeObjectListener(std::string_view name, Listener& object) {
  for (auto& e : entries) {
    if (e.object == &object && e.name == name) e.removed = true;
  }
  marked = true;
  compact();
}

void EventDispatcher::removeListenersOf(OwnerId owner) {
  for (auto& e : entries) {
    if (e.owner == owner) e.removed = true;
  }
  marked = true;
  compact();
}

bool EventDispatcher::hasListeners(std::string_view name) const {
  return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
    return !e.removed && e.name == name && Owner::isAlive(e.owner);
  });
}

bool EventDispatcher::dispatch(const Event& event) {
  // Only listeners present at the start take part; indices stay valid because entries are
  // only appended or marked while a dispatch runs.
  const auto count = entries.size();
  bool handled = false;
  ++dispatchDepth;
  for (std::size_t i = 0; i < count; ++i) {
    if (entries[i].removed || entries[i].name != event.name) continue;
    if (!Owner::isAlive(entries[i].owner)) {
      entries[i].removed = true;
      marked = true;
      continue;
    }
    // Copy the callable: the listener may remove itself while it runs.
    if (entries[i].object) {
      handled = entries[i].object->onEvent(event) || handled;
    } else {
      const ListenerFn fn = entries[i].fn;
      handled = fn(event) || handled;
    }
  }
  --dispatchDepth;
  ++dispatchesSinceSweep;
  compact();
  return handled;
}

// Marked entries go at once. Those of owners that ended without removing them are never called
// again and are swept once every entries.size() dispatches, so that a dispatch costs its own
// listeners rather than the whole list.
void EventDispatcher::compact() {
  if (dispatchDepth > 0) return;
  if (!marked && dispatchesSinceSweep < entries.size()) return;
  marked = false;
  dispatchesSinceSweep = 0;
  std::erase_if(entries, [](const Entry& e) { return e.removed || !Owner::isAlive(e.owner); });
}

}  // namespace engine
