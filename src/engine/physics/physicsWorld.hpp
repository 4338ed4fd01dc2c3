// The Box2D world behind Physics, internal to the binding: owns every b2Body and b2Joint, records
// contacts, and while locked keeps structural changes until unlocked, then applies them in order.
// Box2D user data hold handles: a body's object OwnerId, a fixture's element index, a JointId.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/display/geometry.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class b2World;
class b2Joint;

namespace engine {

class Body;
class DisplayObject;

struct ContactRecord {
  bool began = true;
  OwnerId objectA, objectB;
  int elementA = 0, elementB = 0;
};

class PhysicsWorld {
 public:
  PhysicsWorld(float pointsPerMetre, Point gravity);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  b2World& box2d() { return *world; }
  float pointsPerMetre() const { return scale; }
  void setPointsPerMetre(float value) { scale = value; }  // only while no body exists

  bool isLocked() const { return locked; }
  // Unlocking applies the changes kept meanwhile.
  void setLocked(bool value);
  // Runs the change now, or right after the step while locked.
  void change(std::function<void()> fn);

  std::uint64_t add(Body& body);
  void remove(std::uint64_t serial);
  Body* find(std::uint64_t serial) const;
  const std::map<std::uint64_t, Body*>& bodies() const { return liveBodies; }
  // The world is going: every body forgets it. Answers the bodies' objects.
  std::vector<DisplayObject*> forgetBodies();

  std::uint64_t reserveJoint();
  void setJoint(std::uint64_t id, b2Joint* joint);
  b2Joint* joint(std::uint64_t id) const;
  bool hasJoint(std::uint64_t id) const { return joints.contains(id); }
  void dropJoint(std::uint64_t id) { joints.erase(id); }

  void record(const ContactRecord& contact) { contacts.push_back(contact); }
  bool hasContacts() const { return !contacts.empty(); }
  std::vector<ContactRecord> takeContacts();

 private:
  class Listener;

  float scale;
  std::unique_ptr<Listener> listener;  // outlives the b2World that calls it
  std::unique_ptr<b2World> world;
  bool locked = false;
  std::vector<std::function<void()>> pending;
  std::map<std::uint64_t, Body*> liveBodies;
  std::uint64_t lastSerial = 0;
  std::map<std::uint64_t, b2Joint*> joints;  // nullptr while its making waits
  std::uint64_t lastJointId = 0;
  std::vector<ContactRecord> contacts;
};

// Box2D user data packing of an OwnerId.
std::uintptr_t packOwner(OwnerId id);
OwnerId unpackOwner(std::uintptr_t value);

}  // namespace engine
