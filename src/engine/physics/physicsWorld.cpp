/*
 * Wraps a b2World so that bodies, joints and contacts are reached by handle rather than by
 * pointer. Structural changes go through change, which runs them at once or queues them until
 * setLocked(false). Listener turns Box2D's contact callbacks into ContactRecords, which pile up
 * until takeContacts hands them over. Body serials and joint ids both count up from 1, so 0 is
 * never handed out.
 */
#include "engine/physics/physicsWorld.hpp"

#include "engine/physics/body.hpp"

#include <box2d/box2d.h>

namespace engine {

static_assert(sizeof(std::uintptr_t) >= sizeof(std::uint64_t), "user data holds an OwnerId");

std::uintptr_t packOwner(OwnerId id) {
  // Index 2 with generation 5 packs to 0x0000000200000005; unpackOwner splits at the same 32 bits.
  return (static_cast<std::uintptr_t>(id.index) << 32) | id.generation;
}

OwnerId unpackOwner(std::uintptr_t value) {
  return {static_cast<std::uint32_t>(value >> 32), static_cast<std::uint32_t>(value & 0xFFFFFFFFu)};
}

// Records contacts while Box2D is locked, and forgets joints Box2D destroys with their bodies.
class PhysicsWorld::Listener final : public b2ContactListener, public b2DestructionListener {
 public:
  explicit Listener(PhysicsWorld& owner) : world(owner) {}

  void BeginContact(b2Contact* contact) override { add(contact, true); }
  void EndContact(b2Contact* contact) override { add(contact, false); }
  // Box2D calls this only for joints that go down with a body; a joint destroyed directly needs
  // its own dropJoint.
  void SayGoodbye(b2Joint* joint) override { world.dropJoint(joint->GetUserData().pointer); }
  void SayGoodbye(b2Fixture*) override {}

 private:
  void add(b2Contact* contact, bool began) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    // Handles are copied out here because a body may be destroyed before the record is read.
    world.record({began, unpackOwner(a->GetBody()->GetUserData().pointer),
                  unpackOwner(b->GetBody()->GetUserData().pointer),
                  static_cast<int>(a->GetUserData().pointer),
                  static_cast<int>(b->GetUserData().pointer)});
  }

  PhysicsWorld& world;
};

PhysicsWorld::PhysicsWorld(float pointsPerMetre, Point gravity)
    : scale(pointsPerMetre),
      listener(std::make_unique<Listener>(*this)),
      world(std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y))) {
  world->SetContactListener(listener.get());
  world->SetDestructionListener(listener.get());
}

// Bodies forget the world while it still exists, and changes still queued are dropped without
// running.
PhysicsWorld::~PhysicsWorld() {
  forgetBodies();
  pending.clear();
}

void PhysicsWorld::setLocked(bool value) {
  locked = value;
  if (locked) return;
  // A change calls Box2D only, so it never asks for further changes.
  auto changes = std::move(pending);
  pending.clear();
  for (auto& fn : changes) fn();
}

void PhysicsWorld::change(std::function<void()> fn) {
  if (locked) {
    pending.push_back(std::move(fn));
  } else {
    fn();
  }
}

std::uint64_t PhysicsWorld::add(Body& body) {
  liveBodies[++lastSerial] = &body;
  return lastSerial;
}

void PhysicsWorld::remove(std::uint64_t serial) { liveBodies.erase(serial); }

Body* PhysicsWorld::find(std::uint64_t serial) const {
  const auto it = liveBodies.find(serial);
  return it == liveBodies.end() ? nullptr : it->second;
}

std::vector<DisplayObject*> PhysicsWorld::forgetBodies() {
  std::vector<DisplayObject*> objects;
  for (const auto& [serial, body] : liveBodies) objects.push_back(&body->forgetWorld());
  liveBodies.clear();
  return objects;
}

std::uint64_t PhysicsWorld::reserveJoint() {
  joints[++lastJointId] = nullptr;
  return lastJointId;
}

void PhysicsWorld::setJoint(std::uint64_t id, b2Joint* made) { joints[id] = made; }

// Null means either reserved but not made yet, or unknown; hasJoint tells the two apart.
b2Joint* PhysicsWorld::joint(std::uint64_t id) const {
  const auto it = joints.find(id);
  return it == joints.end() ? nullptr : it->second;
}

std::vector<ContactRecord> PhysicsWorld::takeContacts() {
  auto taken = std::move(contacts);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly before new contacts
  // arrive.
  contacts.clear();
  return taken;
}

}  // namespace engine
