// A physics body on a display object, made by Physics::addBody: the object owns it and it goes
// with the object (or object.setBody(nullptr)); a stopped world leaves the object without one.
#pragma once

#include "engine/display/displayObject.hpp"
#include "engine/physics/bodyDef.hpp"
#include "engine/physics/shapeCheck.hpp"

#include <cstdint>
#include <functional>
#include <vector>

class b2Body;

namespace engine {

class PhysicsWorld;

// Units are the display's: points, points per second, degrees clockwise, degrees per second;
// impulses in kg·m/s. Bodies live in content coordinates: an object inside groups is placed, and
// written back, through its parents' transform; moving the object moves its body, moving a
// parent does not. A body's origin is its object's (x, y); its shape never takes the object's
// scale, so mirroring by a negative x scale leaves it as it is.
class Body final : public BodyLink {
 public:
  ~Body() override;
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  // The object's body, or nullptr.
  static Body* of(const DisplayObject& object);

  BodyType type() const { return bodyType; }
  // An inactive body is out of the simulation and its contacts have ended.
  bool isActive() const { return active; }
  void setActive(bool on);
  bool isSensor() const;  // every element is a sensor
  void setSensor(bool on);
  bool isBullet() const { return bullet; }
  void setBullet(bool on);
  bool isFixedRotation() const { return fixedRotation; }
  void setFixedRotation(bool on);

  Point linearVelocity() const;  // points per second
  void setLinearVelocity(Point pointsPerSec);
  float angularVelocity() const;  // degrees per second
  void setAngularVelocity(float degreesPerSec);
  // At the centre of mass; wakes the body.
  void applyLinearImpulse(Point kgMetresPerSec);
  // Recomputed from the elements; a dynamic body they leave massless weighs as if its shapes had
  // MASSLESS_DENSITY, with no rotational inertia.
  void resetMassData();
  float massKg() const;

  void objectMoved(DisplayObject& object) override;
  void objectRemoved(DisplayObject& object) override;

 private:
  friend class Physics;
  friend class PhysicsWorld;

  Body(PhysicsWorld& world, DisplayObject& object, const BodyDef& def,
       std::vector<CheckedElement> elements);
  void build();
  void release();
  DisplayObject& forgetWorld();
  void writeBack();
  // Runs now when the Box2D body exists, else once the world has made it.
  void whenBuilt(std::function<void(b2Body&)> fn);
  b2Body* box2dBody() const { return body; }
  std::uint64_t serialNumber() const { return serial; }

  PhysicsWorld* world;
  DisplayObject& object;
  b2Body* body = nullptr;
  std::uint64_t serial;
  std::string name;
  BodyType bodyType;
  bool active;
  bool bullet;
  bool fixedRotation;
  float linearDamping;
  float angularDamping;
  std::vector<CheckedElement> elements;
};

}  // namespace engine
