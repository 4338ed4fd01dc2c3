#include "engine/input/input.hpp"

#include "engine/display/group.hpp"
#include "engine/display/stage.hpp"

namespace engine {
namespace {

// An object marked hit-testable takes touches even when it is invisible or fully transparent.
bool takesTouches(const DisplayObject& object) {
  return object.isHitTestable() || (object.isVisible() && object.alpha() > 0);
}

// Depth first from the top: children before their group, the last child first.
bool collectHits(DisplayObject& object, const Transform& parentTransform, Point content,
                 std::vector<DisplayObject*>& hits) {
  if (!takesTouches(object)) return false;
  const Transform t = parentTransform * object.localTransform();
  if (auto* group = dynamic_cast<Group*>(&object)) {
    // The mask is tested in the group's own coordinates, and a miss rules out all its children. A
    // transform without an inverse, such as a scale of 0, cannot be hit.
    if (const auto& mask = group->maskBounds()) {
      if (!t.isInvertible() || !mask->contains(t.inverse().apply(content))) return false;
    }
    bool any = false;
    for (std::size_t i = group->numChildren(); i-- > 0;) {
      // The call stands before `|| any` so that it runs for every child; the other way round, the
      // first hit would hide the siblings below it.
      any = collectHits(group->child(i), t, content, hits) || any;
    }
    // A group has no area of its own: it is hit only through a child.
    if (any) hits.push_back(group);
    return any;
  }
  if (!t.isInvertible() || !object.localBounds().contains(t.inverse().apply(content))) return false;
  hits.push_back(&object);
  return true;
}

}  // namespace

std::string_view phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::BEGAN: return "began";
    case TouchPhase::MOVED: return "moved";
    case TouchPhase::ENDED: return "ended";
    case TouchPhase::CANCELLED: return "cancelled";
  }
  return "";
}

Input::Input(Stage& s, EventDispatcher& r) : stage(s), runtime(r) {}

std::vector<DisplayObject*> Input::objectsAt(Point content) const {
  std::vector<DisplayObject*> hits;
  collectHits(stage, Transform{}, content, hits);
  // The stage is a group and so lands in the list whenever something on it is hit; it is not
  // offered touches as an object.
  std::erase(hits, static_cast<DisplayObject*>(&stage));
  return hits;
}

bool Input::touch(int id, TouchPhase phase, float x, float y, double timeMs) {
  // While disabled no touch starts; a finger already down still finishes its touch, so nothing
  // is left half dragged.
  if (phase == TouchPhase::BEGAN) {
    const bool inSeries = lastRefusedMs >= 0 && timeMs - lastRefusedMs < quietNeededMs;
    if (!enabled || inSeries) {
      refused.insert(id);
      lastRefusedMs = timeMs;
      return false;
    }
    refused.erase(id);
    quietNeededMs = 0;
  } else if (refused.contains(id)) {
    if (phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED) {
      refused.erase(id);
      focused.erase(id);
    }
    return false;
  }
  if (phase == TouchPhase::BEGAN || !fingers.contains(id)) fingers[id] = {x, y};
  const Finger finger = fingers[id];
  const bool last = phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED;
  if (last) fingers.erase(id);

  Event event("touch");
  event.set("phase", std::string(phaseName(phase)))
      .set("x", x)
      .set("y", y)
      .set("xStart", finger.xStart)
      .set("yStart", finger.yStart)
      .set("time", timeMs)
      .set("id", id);

  if (auto it = focused.find(id); it != focused.end()) {
    DisplayObject* target = it->second.get();
    if (last) focused.erase(it);
    if (target) {
      event.set("target", target);
      target->dispatchEvent(event);
      return true;
    }
  }

  for (DisplayObject* object : objectsAt({x, y})) {
    if (!object->hasListeners("touch")) continue;
    event.set("target", object);
    if (object->dispatchEvent(event)) return true;
  }
  event.set("target", EventValue{});
  return runtime.dispatch(event);
}

bool Input::key(std::string_view keyName, bool down) {
  Event event("key");
  event.set("keyName", std::string(keyName)).set("phase", down ? "down" : "up");
  return runtime.dispatch(event);
}

void Input::enableWhenQuiet(double quietMs) {
  enabled = true;
  quietNeededMs = quietMs;
}

void Input::setFocus(DisplayObject* object, int touchId) {
  if (object) {
    focused[touchId] = Ref<DisplayObject>(object);
  } else {
    focused.erase(touchId);
  }
}

DisplayObject* Input::focus(int touchId) const {
  const auto it = focused.find(touchId);
  return it == focused.end() ? nullptr : it->second.get();
}

}  // namespace engine
