/*
 * Runs callbacks after a number of frames, counted by a single "enterFrame" listener that all
 * pending calls share. addEvent() queues a call and attaches the listener if needed; onFrame()
 * counts down, fires what is due and detaches the listener once the queue is empty.
 */
#include "core/postponnedEvent.hpp"

#include <algorithm>
#include <cmath>

namespace game {

PostponedId PostponnedEvent::addEvent(engine::OwnerId owner, std::function<void()> callback,
                                      double frames) {
  const PostponedId id{nextId++};
  // Fractions are cut off: 2.9 becomes 2, and the call fires on the second frame counted.
  events.push_back({id, owner, std::move(callback), static_cast<long long>(std::floor(frames))});
  if (!listener.isValid()) {
    listener = runtime.addListener("enterFrame", ownerId(), [this](const engine::Event&) {
      onFrame();
      return false;
    });
  }
  return id;
}

// The pointer is good only until the list changes, as adding or erasing can move the calls.
PostponnedEvent::Call* PostponnedEvent::find(PostponedId id) {
  const auto it = std::find_if(events.begin(), events.end(),
                               [id](const Call& call) { return call.id == id; });
  return it == events.end() ? nullptr : &*it;
}

bool PostponnedEvent::isPending(PostponedId id) const {
  return std::any_of(events.begin(), events.end(), [id](const Call& call) { return call.id == id; });
}

void PostponnedEvent::pauseEvent(PostponedId id) {
  if (Call* call = find(id)) call->paused = true;
}

void PostponnedEvent::resumeEvent(PostponedId id) {
  if (Call* call = find(id)) call->paused = false;
}

// The listener stays attached even if this empties the list; the next onFrame() drops it.
void PostponnedEvent::removeEvent(PostponedId id) {
  std::erase_if(events, [id](const Call& call) { return call.id == id; });
}

void PostponnedEvent::clearAllEvent() {
  events.clear();
  if (listener.isValid()) runtime.removeListener(listener);
  listener = {};
}

void PostponnedEvent::onFrame() {
  // Walk newest to oldest over the calls present when the walk began; callbacks may add,
  // remove or clear calls, so each step looks its call up again by id.
  std::vector<PostponedId> walk;
  walk.reserve(events.size());
  // Of two calls due in the same frame, the newer one therefore runs first.
  for (auto it = events.rbegin(); it != events.rend(); ++it) walk.push_back(it->id);

  for (const PostponedId id : walk) {
    Call* call = find(id);
    if (!call) continue;
    // A call whose owner is gone is dropped without running, even while paused, since its callback
    // may refer to that owner.
    if (!engine::Owner::isAlive(call->owner)) {
      removeEvent(id);
      continue;
    }
    if (!call->paused) --call->framesLeft;
    if (call->framesLeft != 0) continue;
    // Moved out before the removal, which destroys the stored call; the callback is then free to
    // change the list.
    auto callback = std::move(call->callback);
    removeEvent(id);
    callback();
  }

  // A callback may have called clearAllEvent(), which detaches the listener already, hence the
  // second test.
  if (events.empty() && listener.isValid()) {
    runtime.removeListener(listener);
    listener = {};
  }
}

}  // namespace game
