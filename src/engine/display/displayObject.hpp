// The display tree's node. A group owns its children; removing a node takes its subtree out at
// once (no longer drawn, touched or stepped; all its registrations end) and frees the memory
// at the end of the tick, so a callback running while its object is removed stays safe.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/display/geometry.hpp"
#include "engine/events/dispatcher.hpp"

#include <memory>
#include <string_view>

namespace engine {

class Group;
class RenderContext;
class DisplayObject;

// Something bound to an object's place, e.g. a physics body: told when the game moves the object.
class BodyLink {
 public:
  virtual ~BodyLink() = default;
  virtual void objectMoved(DisplayObject& object) = 0;
  virtual void objectRemoved(DisplayObject& object) = 0;
};

enum class Property { X, Y, ROTATION, X_SCALE, Y_SCALE, ALPHA, WIDTH, HEIGHT };

enum class ReferencePoint {
  CENTER, TOP_LEFT, TOP_CENTER, TOP_RIGHT, CENTER_LEFT, CENTER_RIGHT,
  BOTTOM_LEFT, BOTTOM_CENTER, BOTTOM_RIGHT
};

class DisplayObject : public Owner {
 public:
  DisplayObject();
  ~DisplayObject() override;

  float x() const { return posX; }
  float y() const { return posY; }
  float rotation() const { return angle; }
  float xScale() const { return scaleX; }
  float yScale() const { return scaleY; }
  float alpha() const { return opacity; }
  bool isVisible() const { return visible; }
  void setX(float value);
  void setY(float value);
  void setPosition(float newX, float newY);
  void setRotation(float degrees);
  void rotate(float degrees) { setRotation(angle + degrees); }
  void setXScale(float value) { scaleX = value; }
  void setYScale(float value) { scaleY = value; }
  void setScale(float sx, float sy) { scaleX = sx; scaleY = sy; }
  void setAlpha(float value);
  void setVisible(bool value) { visible = value; }
  void translate(float dx, float dy) { setPosition(posX + dx, posY + dy); }

  // Objects with a size place their (x, y) at the anchor: (0.5, 0.5) is the centre.
  float anchorX() const { return anchorU; }
  float anchorY() const { return anchorV; }
  void setAnchor(float u, float v) { anchorU = u; anchorV = v; }
  void setReferencePoint(ReferencePoint point);

  // Invisible or fully transparent objects take touches only when hit-testable.
  bool isHitTestable() const { return hitTestable; }
  void setHitTestable(bool value) { hitTestable = value; }

  virtual float width() const;
  virtual float height() const;
  virtual void setWidth(float) {}
  virtual void setHeight(float) {}

  float get(Property property) const;
  void set(Property property, float value);

  // Bounds in the object's own coordinates (before its x, y, rotation and scale).
  virtual Bounds localBounds() const = 0;
  Transform localTransform() const;
  Transform stageTransform() const;
  Bounds contentBounds() const;  // in stage coordinates, of the rotated object
  Point localToContent(Point local) const { return stageTransform().apply(local); }
  Point contentToLocal(Point content) const;

  Group* parent() const { return parentGroup; }
  bool isOnStage() const;
  // Takes the object out now; its memory goes at the end of the tick.
  void removeFromParent();
  void toFront();
  void toBack();

  // Per-object listeners ("touch", "collision", sprite events, ...).
  EventDispatcher& events();
  bool dispatchEvent(const Event& event);
  bool hasListeners(std::string_view name) const;

  // Physics body, owned by the object and gone with it.
  BodyLink* body() const { return bodyLink.get(); }
  void setBody(std::unique_ptr<BodyLink> link);
  // The physics binding writes a dynamic body's place back without moving the body again.
  void setPlaceFromBody(float newX, float newY, float degrees);

  virtual void draw(RenderContext& context, const Transform& parentTransform,
                    float parentAlpha) const = 0;

  // Called by the parent group when the object leaves the tree.
  virtual void retireSubtree();

 private:
  friend class Group;
  void moved();

  float posX = 0, posY = 0, angle = 0, scaleX = 1, scaleY = 1, opacity = 1;
  float anchorU = 0.5f, anchorV = 0.5f;
  bool visible = true;
  bool hitTestable = false;
  Group* parentGroup = nullptr;
  std::unique_ptr<EventDispatcher> listeners;
  std::unique_ptr<BodyLink> bodyLink;
};

// Frees removed objects; the App calls it at the end of every tick.
void releaseRemovedObjects();

}  // namespace engine
