// The physics service on Box2D 2.4.1: one world for the game, stepped by 1/60 s once per tick
// (frame step 4), its bodies on display objects (body.hpp). Display units: points and degrees;
// gravity in m/s², impulses in kg·m/s.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/display/geometry.hpp"
#include "engine/physics/bodyDef.hpp"

#include <cstdint>
#include <memory>
#include <optional>

class b2World;

namespace engine {

class App;
class Body;
class DisplayObject;
class PhysicsWorld;
struct ContactRecord;

inline constexpr float DEFAULT_POINTS_PER_METRE = 30;
inline constexpr float PHYSICS_TIME_STEP_SEC = 1.f / 60;

class JointId {
 public:
  JointId() = default;
  explicit JointId(std::uint64_t v) : value(v) {}
  bool isValid() const { return value != 0; }
  std::uint64_t number() const { return value; }
  friend bool operator==(JointId, JointId) = default;

 private:
  std::uint64_t value = 0;
};

// Rotation limits of a pivot, the second body's angle relative to the first, from when the
// joint was made.
struct PivotLimits {
  float lowerDeg = 0;
  float upperDeg = 0;
};

// start() makes the world when there is none and runs it; pause() skips the step (timers,
// transitions and sprites go on); stop() destroys the world with every body and joint in it.
// After each step dynamic bodies write their place back, then the contacts are delivered in the
// order they happened: "collision" on each object (phase "began"/"ended", target, other,
// selfElement, otherElement; 1-based element indices), then on the bus (phase, object1,
// object2, element1, element2). Switching a body off or destroying it ends its contacts, which
// are delivered the same way. Structural changes (bodies made, destroyed or switched on or off,
// joints, stop) asked for while the step runs, its deliveries included, land right after it, in
// the order asked; moves, velocities, impulses and sensor switches apply at once. Never destroy
// the service from one of its own deliveries.
class Physics {
 public:
  explicit Physics(App& app);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  void start();
  void pause();
  void stop();
  bool isStarted() const { return world != nullptr; }
  bool isPaused() const { return paused; }
  // The Box2D world, for tools that copy or inspect it; null while not started.
  const b2World* box2dWorld() const;

  // Refused (with a warning) while bodies exist.
  void setScale(float pointsPerMetre);
  float scale() const { return pointsPerMetre; }
  // In m/s², y downwards; wakes every body.
  void setGravity(Point metresPerSec2);
  Point gravity() const { return gravityM; }
  void setIterations(int velocity, int position);

  // Replaces the object's body. nullptr, with one error line naming def.name, when the world is
  // not started or an element cannot be made (e.g. a polygon of more than 8 points). No
  // elements means one default element: a box covering the object.
  Body* addBody(DisplayObject& object, const BodyDef& def);

  // Joints between two objects' bodies at an anchor in content points; they go when either body
  // goes. An invalid id, with an error line, when an object has no body or both are the same.
  JointId addPivotJoint(DisplayObject& a, DisplayObject& b, Point anchor,
                        std::optional<PivotLimits> limits = std::nullopt);
  JointId addWeldJoint(DisplayObject& a, DisplayObject& b, Point anchor);
  void removeJoint(JointId id);
  bool hasJoint(JointId id) const;

  // One step and its deliveries; the App runs it every tick.
  void step();

 private:
  enum class JointKind { PIVOT, WELD };
  JointId addJoint(JointKind kind, DisplayObject& a, DisplayObject& b, Point anchor,
                   std::optional<PivotLimits> limits);
  void deliver(const ContactRecord& contact);
  void destroyWorld();

  App& app;
  Owner lifetime;  // ends the frame service with the Physics
  std::unique_ptr<PhysicsWorld> world;
  // Until the game sets its own: Earth's gravity and Box2D's usual iterations.
  float pointsPerMetre = DEFAULT_POINTS_PER_METRE;
  Point gravityM{0, 9.8f};
  int velocityIterations = 8;
  int positionIterations = 3;
  bool paused = false;
  bool stopAsked = false;
};

}  // namespace engine
