/*
 * Keeps a node's place, looks and links in the display tree, and takes nodes out of it in two
 * steps. The place setters report to the bound body through moved(), while setPlaceFromBody()
 * writes the same fields silently, so the two don't echo each other. Transforms are worked out on
 * demand by climbing the parent links. Removal retires the object at once and parks its memory in
 * one process-wide list, which releaseRemovedObjects() empties later.
 */
#include "engine/display/displayObject.hpp"

#include "engine/display/group.hpp"
#include "engine/display/stage.hpp"

#include <vector>

namespace engine {
namespace {

std::vector<std::unique_ptr<DisplayObject>>& removedObjects() {
  static std::vector<std::unique_ptr<DisplayObject>> objects;
  return objects;
}

}  // namespace

void releaseRemovedObjects() {
  // Destructors may remove further objects; keep going until none is left.
  while (!removedObjects().empty()) {
    // The batch is moved out first, so a destructor that removes another object appends to the
    // fresh list and not to the vector being destroyed. The loop then picks that object up.
    auto batch = std::move(removedObjects());
    removedObjects().clear();
    batch.clear();
  }
}

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::setX(float value) {
  posX = value;
  moved();
}
void DisplayObject::setY(float value) {
  posY = value;
  moved();
}
void DisplayObject::setPosition(float newX, float newY) {
  posX = newX;
  posY = newY;
  moved();
}
void DisplayObject::setRotation(float degrees) {
  angle = degrees;
  moved();
}
void DisplayObject::setAlpha(float value) { opacity = std::clamp(value, 0.f, 1.f); }

void DisplayObject::moved() {
  if (bodyLink) bodyLink->objectMoved(*this);
}

void DisplayObject::setPlaceFromBody(float newX, float newY, float degrees) {
  posX = newX;
  posY = newY;
  angle = degrees;
}

void DisplayObject::setReferencePoint(ReferencePoint point) {
  switch (point) {
    case ReferencePoint::CENTER: setAnchor(0.5f, 0.5f); break;
    case ReferencePoint::TOP_LEFT: setAnchor(0, 0); break;
    case ReferencePoint::TOP_CENTER: setAnchor(0.5f, 0); break;
    case ReferencePoint::TOP_RIGHT: setAnchor(1, 0); break;
    case ReferencePoint::CENTER_LEFT: setAnchor(0, 0.5f); break;
    case ReferencePoint::CENTER_RIGHT: setAnchor(1, 0.5f); break;
    case ReferencePoint::BOTTOM_LEFT: setAnchor(0, 1); break;
    case ReferencePoint::BOTTOM_CENTER: setAnchor(0.5f, 1); break;
    case ReferencePoint::BOTTOM_RIGHT: setAnchor(1, 1); break;
  }
}

float DisplayObject::width() const { return localBounds().width(); }
float DisplayObject::height() const { return localBounds().height(); }

float DisplayObject::get(Property property) const {
  switch (property) {
    case Property::X: return posX;
    case Property::Y: return posY;
    case Property::ROTATION: return angle;
    case Property::X_SCALE: return scaleX;
    case Property::Y_SCALE: return scaleY;
    case Property::ALPHA: return opacity;
    case Property::WIDTH: return width();
    case Property::HEIGHT: return height();
  }
  return 0;
}

// Goes through the setters, so X, Y and ROTATION still reach the body and ALPHA is clamped. WIDTH
// and HEIGHT do nothing on types that keep the empty default setters.
void DisplayObject::set(Property property, float value) {
  switch (property) {
    case Property::X: setX(value); break;
    case Property::Y: setY(value); break;
    case Property::ROTATION: setRotation(value); break;
    case Property::X_SCALE: setXScale(value); break;
    case Property::Y_SCALE: setYScale(value); break;
    case Property::ALPHA: setAlpha(value); break;
    case Property::WIDTH: setWidth(value); break;
    case Property::HEIGHT: setHeight(value); break;
  }
}

Transform DisplayObject::localTransform() const {
  return Transform::of(posX, posY, angle, scaleX, scaleY);
}

Transform DisplayObject::stageTransform() const {
  Transform t = localTransform();
  // Ancestors multiply from the left: for an object in group B in group C the result is C * B *
  // local, so a point passes through the object's own transform first.
  for (const Group* p = parentGroup; p; p = p->parentGroup) t = p->localTransform() * t;
  return t;
}

Bounds DisplayObject::contentBounds() const { return stageTransform().mapBounds(localBounds()); }

Point DisplayObject::contentToLocal(Point content) const {
  const Transform t = stageTransform();
  return t.isInvertible() ? t.inverse().apply(content) : Point{};
}

bool DisplayObject::isOnStage() const {
  const DisplayObject* node = this;
  while (node->parentGroup) node = node->parentGroup;
  return dynamic_cast<const Stage*>(node) != nullptr;
}

void DisplayObject::removeFromParent() {
  if (!parentGroup) {
    retireSubtree();
    return;
  }
  // `self` takes ownership from the parent, which keeps this object in memory through the rest of
  // the call and until the list is emptied. Without a parent there is no ownership to take, so the
  // object is only retired.
  auto self = parentGroup->detach(*this);
  retireSubtree();
  removedObjects().push_back(std::move(self));
}

void DisplayObject::toFront() {
  if (parentGroup) parentGroup->moveChild(*this, parentGroup->numChildren());
}
void DisplayObject::toBack() {
  if (parentGroup) parentGroup->moveChild(*this, 0);
}

EventDispatcher& DisplayObject::events() {
  if (!listeners) listeners = std::make_unique<EventDispatcher>();
  return *listeners;
}

bool DisplayObject::dispatchEvent(const Event& event) {
  // A retired object may stay in memory for a while, so its listeners are cut off here.
  if (!listeners || isRetired()) return false;
  return listeners->dispatch(event);
}

bool DisplayObject::hasListeners(std::string_view name) const {
  return listeners && listeners->hasListeners(name);
}

void DisplayObject::setBody(std::unique_ptr<BodyLink> link) {
  // The old link hears of its removal while it still exists; the assignment then destroys it. A
  // null link just drops the body.
  if (bodyLink) bodyLink->objectRemoved(*this);
  bodyLink = std::move(link);
}

// The body goes before retire(), so the object's id still resolves during objectRemoved(). A
// second call finds no link and retire() returns early.
void DisplayObject::retireSubtree() {
  if (bodyLink) {
    bodyLink->objectRemoved(*this);
    bodyLink.reset();
  }
  retire();
}

}  // namespace engine
