/*
 * Runs the game's physics world: a simulation step per tick, then the delivery of the recorded
 * contacts. step locks the world around both, so changes passed to world->change wait until
 * setLocked(false); outside a step they land at once. Scale, gravity and iterations are kept here
 * rather than in the world, so they can be set before start and survive a stop. addBody needs a
 * started world, and a joint needs a body on both objects.
 */
#include "engine/physics/physics.hpp"

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/physicsWorld.hpp"
#include "engine/physics/units.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Deliveries whose listeners keep switching bodies off go on in the next tick after this many.
constexpr int MAX_DELIVERY_ROUNDS = 16;

// nullptr when the owner is gone or is not a display object.
DisplayObject* resolveObject(OwnerId id) {
  return dynamic_cast<DisplayObject*>(Owner::resolve(id));
}

void dispatchContact(OwnerId selfId, OwnerId otherId, const char* phase, int selfElement,
                     int otherElement) {
  DisplayObject* self = resolveObject(selfId);
  // An object switched off (or gone) hears nothing more: the contacts its switch ends included.
  if (!self) return;
  // An object whose body has been removed has no Body here and still hears its contacts end; only
  // a body that is present and inactive silences it.
  if (const Body* body = Body::of(*self); body && !body->isActive()) return;
  Event event("collision");
  event.set("phase", phase).set("target", self).set("selfElement", selfElement);
  event.set("otherElement", otherElement);
  if (DisplayObject* other = resolveObject(otherId)) event.set("other", other);
  self->dispatchEvent(event);
}

void wakeAll(b2World& world) {
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

}  // namespace

Physics::Physics(App& owner) : app(owner) {
  app.addFrameService(FrameStep::PHYSICS, lifetime.ownerId(), [this] { step(); });
}

Physics::~Physics() { destroyWorld(); }

void Physics::start() {
  paused = false;
  // Withdraws a stop asked for earlier in the same step: a listener that stops and then starts
  // keeps the current world and its bodies.
  stopAsked = false;
  if (world) return;
  world = std::make_unique<PhysicsWorld>(pointsPerMetre, gravityM);
}

void Physics::pause() { paused = true; }

void Physics::stop() {
  // Destroying the world now would pull it from under step, which is still using it; step calls
  // stop again once it has unlocked.
  if (world && world->isLocked()) {
    stopAsked = true;
    return;
  }
  stopAsked = false;
  destroyWorld();
  paused = false;
}

void Physics::destroyWorld() {
  if (!world) return;
  // Moved out first so that the service already counts as stopped while the bodies are detached.
  // forgetBodies comes before setBody(nullptr) so that the Body destructors find no world to reach
  // into; the world itself is destroyed when this function returns.
  const auto gone = std::move(world);
  for (DisplayObject* object : gone->forgetBodies()) object->setBody(nullptr);
}

void Physics::setScale(float value) {
  // Written as !(value > 0) so that NaN is refused along with zero and negative numbers.
  if (!(value > 0) || !std::isfinite(value)) {
    log::warn("physics: scale {} is not a positive number; kept {}", value, pointsPerMetre);
    return;
  }
  if (world && !world->bodies().empty()) {
    log::warn("physics: scale cannot change while bodies exist; kept {}", pointsPerMetre);
    return;
  }
  pointsPerMetre = value;
  if (world) world->setPointsPerMetre(value);
}

void Physics::setGravity(Point metresPerSec2) {
  if (!isFinite(metresPerSec2)) {
    log::warn("physics: gravity is not a number; ignored");
    return;
  }
  gravityM = metresPerSec2;
  if (!world) return;
  world->box2d().SetGravity(b2Vec2(gravityM.x, gravityM.y));
  wakeAll(world->box2d());
}

void Physics::setIterations(int velocity, int position) {
  velocityIterations = std::max(1, velocity);
  positionIterations = std::max(1, position);
}

Body* Physics::addBody(DisplayObject& object, const BodyDef& def) {
  const std::string_view name = def.name.empty() ? std::string_view("unnamed") : def.name;
  if (!world) {
    log::error("body '{}': the physics world is not started", name);
    return nullptr;
  }
  const std::vector<BodyElement> defaults(1);
  const auto& given = def.elements.empty() ? defaults : def.elements;
  std::vector<CheckedElement> elements;
  // Every element is checked before the old body is removed, so a refused definition leaves the
  // object with the body it had.
  for (std::size_t i = 0; i < given.size(); ++i) {
    auto checked = checkElement(given[i], pointsPerMetre, object.localBounds());
    if (!checked) {
      log::error("body '{}' element {}: {}", name, i + 1, checked.error());
      return nullptr;
    }
    elements.push_back(std::move(*checked));
  }
  object.setBody(nullptr);  // the old body goes before the new one is made
  auto body = std::unique_ptr<Body>(new Body(*world, object, def, std::move(elements)));
  Body& made = *body;
  object.setBody(std::move(body));
  return &made;
}

JointId Physics::addPivotJoint(DisplayObject& a, DisplayObject& b, Point anchor,
                               std::optional<PivotLimits> limits) {
  return addJoint(JointKind::PIVOT, a, b, anchor, limits);
}

JointId Physics::addWeldJoint(DisplayObject& a, DisplayObject& b, Point anchor) {
  return addJoint(JointKind::WELD, a, b, anchor, std::nullopt);
}

JointId Physics::addJoint(JointKind kind, DisplayObject& a, DisplayObject& b, Point anchor,
                          std::optional<PivotLimits> limits) {
  const Body* bodyA = Body::of(a);
  const Body* bodyB = Body::of(b);
  if (!world || !bodyA || !bodyB || bodyA == bodyB) {
    log::error("joint: both objects need a body of their own in a started world");
    return {};
  }
  if (!isFinite(anchor)) {
    log::error("joint: its anchor is not a number");
    return {};
  }
  PhysicsWorld* w = world.get();
  // The id is reserved now so that the caller can hold, test or remove the joint while its
  // creation still waits. The change carries serials, not pointers, so a body destroyed meanwhile
  // is noticed and the id dropped.
  const auto id = w->reserveJoint();
  const b2Vec2 anchorM(anchor.x / pointsPerMetre, anchor.y / pointsPerMetre);
  w->change([w, id, kind, limits, anchorM, serialA = bodyA->serialNumber(),
             serialB = bodyB->serialNumber()] {
    const Body* first = w->find(serialA);
    const Body* second = w->find(serialB);
    if (!w->hasJoint(id)) return;  // removed before it was made
    if (!first || !second || !first->box2dBody() || !second->box2dBody()) {
      w->dropJoint(id);
      return;
    }
    b2Joint* made = nullptr;
    if (kind == JointKind::PIVOT) {
      b2RevoluteJointDef def;
      def.Initialize(first->box2dBody(), second->box2dBody(), anchorM);
      if (limits) {
        def.enableLimit = true;
        // Limits are accepted in either order: 30 and -45 become -45 to 30 degrees. They count
        // from the relative angle the bodies had when Initialize ran.
        def.lowerAngle = std::min(limits->lowerDeg, limits->upperDeg) * RADIANS_PER_DEGREE;
        def.upperAngle = std::max(limits->lowerDeg, limits->upperDeg) * RADIANS_PER_DEGREE;
      }
      def.userData.pointer = id;
      made = w->box2d().CreateJoint(&def);
    } else {
      b2WeldJointDef def;
      def.Initialize(first->box2dBody(), second->box2dBody(), anchorM);
      def.userData.pointer = id;
      made = w->box2d().CreateJoint(&def);
    }
    w->setJoint(id, made);
  });
  return JointId(id);
}

void Physics::removeJoint(JointId id) {
  if (!world || !id.isValid()) return;
  PhysicsWorld* w = world.get();
  w->change([w, number = id.number()] {
    if (b2Joint* joint = w->joint(number)) w->box2d().DestroyJoint(joint);
    w->dropJoint(number);
  });
}

bool Physics::hasJoint(JointId id) const { return world && world->hasJoint(id.number()); }

void Physics::step() {
  if (!world) return;
  world->setLocked(true);
  // A pause skips only the simulation: contacts ended by destroying or switching off bodies are
  // still delivered. Places are written back before the deliveries, so listeners see objects where
  // the step left them.
  if (!paused) {
    world->box2d().Step(PHYSICS_TIME_STEP_SEC, velocityIterations, positionIterations);
    for (const auto& [serial, body] : world->bodies()) body->writeBack();
  }
  // Changes asked for by listeners land between rounds; the contacts they end come next round.
  for (int round = 0; round < MAX_DELIVERY_ROUNDS && world->hasContacts(); ++round) {
    for (const auto& contact : world->takeContacts()) deliver(contact);
    world->setLocked(false);
    world->setLocked(true);
  }
  world->setLocked(false);
  // Must follow the unlock, or stop would only set the flag again.
  if (stopAsked) stop();
}

void Physics::deliver(const ContactRecord& contact) {
  const char* phase = contact.began ? "began" : "ended";
  dispatchContact(contact.objectA, contact.objectB, phase, contact.elementA, contact.elementB);
  dispatchContact(contact.objectB, contact.objectA, phase, contact.elementB, contact.elementA);
  // Resolved again because the listeners just called may have destroyed either object. The bus
  // event goes out while at least one is left, even if its body is inactive. For element 1 of A
  // against element 2 of B, A hears self 1 and other 2, B hears self 2 and other 1, and the bus
  // gets element1 = 1, element2 = 2.
  DisplayObject* first = resolveObject(contact.objectA);
  DisplayObject* second = resolveObject(contact.objectB);
  if (!first && !second) return;
  Event event("collision");
  event.set("phase", phase).set("element1", contact.elementA).set("element2", contact.elementB);
  if (first) event.set("object1", first);
  if (second) event.set("object2", second);
  app.runtime().dispatch(event);
}

}  // namespace engine
