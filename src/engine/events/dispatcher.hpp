// Synchronous event dispatch: every listener has run when dispatch() returns. Listeners may be
// added or removed during a dispatch; one removed is not called afterwards, one added is called
// from the next dispatch on. Each listener belongs to an owner and ends with it.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/events/event.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An object that receives events in one handler, choosing its reaction by the event's name.
// Answer true to report the event handled (touches and keys stop there).
class Listener {
 public:
  virtual ~Listener() = default;
  virtual bool onEvent(const Event& event) = 0;
};

using ListenerFn = std::function<bool(const Event&)>;

class ListenerId {
 public:
  ListenerId() = default;
  explicit ListenerId(std::uint64_t v) : value(v) {}
  bool isValid() const { return value != 0; }
  friend bool operator==(ListenerId, ListenerId) = default;

 private:
  std::uint64_t value = 0;
};

class EventDispatcher {
 public:
  ListenerId addListener(std::string_view name, OwnerId owner, ListenerFn fn);

  // An object listener; registering the same object for the same name again does nothing.
  template <class T>
  ListenerId addListener(std::string_view name, T& object) {
    static_assert(std::is_base_of_v<Owner, T> && std::is_base_of_v<Listener, T>);
    return addObjectListener(name, object.ownerId(), static_cast<Listener&>(object));
  }

  void removeListener(ListenerId id);
  template <class T>
  void removeListener(std::string_view name, T& object) {
    removeObjectListener(name, static_cast<Listener&>(object));
  }
  void removeListenersOf(OwnerId owner);

  // Answers whether any listener reported the event handled.
  bool dispatch(const Event& event);
  bool hasListeners(std::string_view name) const;

 private:
  struct Entry {
    std::uint64_t id;
    std::string name;
    OwnerId owner;
    Listener* object;  // either an object or a function
    ListenerFn fn;
    bool removed = false;
  };

  ListenerId addObjectListener(std::string_view name, OwnerId owner, Listener& object);
  void removeObjectListener(std::string_view name, Listener& object);
  void compact();

  std::vector<Entry> entries;
  std::uint64_t nextId = 1;
  int dispatchDepth = 0;
  bool marked = false;  // some entry is marked removed
  std::size_t dispatchesSinceSweep = 0;
};

}  // namespace engine
