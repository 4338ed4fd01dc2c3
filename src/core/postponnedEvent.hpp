// Frame-counted deferred calls: a function runs once after a number of frames. One enterFrame
// listener counts them, registered only while calls are pending. Among calls due in the same
// frame the most recently added runs first; a call added by a callback counts from the next frame.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/events/dispatcher.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

// Names one pending call until it has run or is removed; never reused.
class PostponedId {
 public:
  PostponedId() = default;
  explicit PostponedId(std::uint64_t v) : value(v) {}
  bool isValid() const { return value != 0; }
  friend bool operator==(PostponedId, PostponedId) = default;

 private:
  std::uint64_t value = 0;
};

class PostponnedEvent : public engine::Owner {
 public:
  explicit PostponnedEvent(engine::EventDispatcher& runtime) : runtime(runtime) {}

  // `frames` is rounded down; a count of 0 or less never falls due. The call ends with `owner`.
  PostponedId addEvent(engine::OwnerId owner, std::function<void()> callback, double frames);
  void pauseEvent(PostponedId id);
  void resumeEvent(PostponedId id);
  void removeEvent(PostponedId id);
  void clearAllEvent();

  bool isPending(PostponedId id) const;
  bool isListening() const { return listener.isValid(); }

 private:
  struct Call {
    PostponedId id;
    engine::OwnerId owner;
    std::function<void()> callback;
    long long framesLeft;
    bool paused = false;
  };

  void onFrame();
  Call* find(PostponedId id);

  engine::EventDispatcher& runtime;
  std::vector<Call> events;  // oldest first
  engine::ListenerId listener;
  std::uint64_t nextId = 1;
};

}  // namespace game
