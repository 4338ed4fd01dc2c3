/*
 * Ties a display object to a Box2D body, converting points and degrees to metres and radians and
 * back. The constructor registers with the world and asks for build through world->change, so the
 * Box2D body may appear later than the Body; until then setters keep their flags here and
 * whenBuilt holds back their effects. writeBack carries the simulated place to the object, and
 * objectMoved carries a move the other way. release and forgetWorld both leave world and body
 * null, which the other methods test before using them.
 */
#include "engine/physics/body.hpp"

#include "engine/core/log.hpp"
#include "engine/display/group.hpp"
#include "engine/physics/physicsWorld.hpp"
#include "engine/physics/units.hpp"

#include <box2d/box2d.h>

#include <cmath>

namespace engine {
namespace {

struct Place {
  Point position;  // content points
  float degrees;
};

// The object's (x, y) and rotation in content coordinates.
Place stagePlaceOf(const DisplayObject& object) {
  Place place{{object.x(), object.y()}, object.rotation()};
  if (const Group* parent = object.parent()) {
    place.position = parent->stageTransform().apply(place.position);
    // Angles add up through the groups: an object at 10 inside groups at 20 and 30 stands at 60
    // degrees. Scales in the parents affect the position only.
    for (const Group* g = parent; g; g = g->parent()) place.degrees += g->rotation();
  }
  return place;
}

// The inverse: a content place expressed in the object's parent.
void setPlaceInParent(DisplayObject& object, Place place) {
  if (const Group* parent = object.parent()) {
    const Transform t = parent->stageTransform();
    if (t.isInvertible()) place.position = t.inverse().apply(place.position);
    for (const Group* g = parent; g; g = g->parent()) place.degrees -= g->rotation();
  }
  object.setPlaceFromBody(place.position.x, place.position.y, place.degrees);
}

bool isFinite(Place place) { return isFinite(place.position) && std::isfinite(place.degrees); }

b2BodyType box2dType(BodyType type) {
  switch (type) {
    case BodyType::STATIC: return b2_staticBody;
    case BodyType::KINEMATIC: return b2_kinematicBody;
    case BodyType::DYNAMIC: return b2_dynamicBody;
  }
  return b2_dynamicBody;
}

b2Vec2 toBox2d(Point p) { return {p.x, p.y}; }

// Box2D's SetTransform leaves a sleeping body asleep, so it is woken here; otherwise a body moved
// off its support would hang where it was put.
void setTransform(b2Body& body, Place place, float pointsPerMetre) {
  body.SetTransform(b2Vec2(place.position.x / pointsPerMetre, place.position.y / pointsPerMetre),
                    place.degrees * RADIANS_PER_DEGREE);
  body.SetAwake(true);
}

// Box2D 2.4 leaves a dynamic body without density massless, and such a body never moves. The
// game's bodies of density 0 (the ball) weigh as if their shapes had MASSLESS_DENSITY: the ball
// is 0.005 kg, and the impulses of the launcher, the bumpers, the canon and the multiball are
// sized for that mass (at mass 1 they would change its speed by a few points per second).
void resetMass(b2Body& body) {
  body.ResetMassData();
  if (body.GetType() != b2_dynamicBody || body.GetMass() > 0) return;
  b2MassData light;
  light.mass = 0;
  light.center.SetZero();
  light.I = 0;
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    b2MassData part;
    f->GetShape()->ComputeMass(&part, MASSLESS_DENSITY);
    // The centre is the mean of the parts' centres weighted by mass: parts of 1 kg at x = 0 and 3
    // kg at x = 4 give 12 / 4 = 3.
    light.mass += part.mass;
    light.center += part.mass * part.center;
  }
  if (light.mass > 0) {
    light.center *= 1 / light.mass;
  } else {
    light.mass = 1;  // edges alone have no area to weigh
  }
  body.SetMassData(&light);
}

void addFixture(b2Body& body, const CheckedElement& element, int index) {
  // def.shape points at one of these locals, so they are declared outside the switch and live
  // until CreateFixture, which clones the shape.
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2EdgeShape edge;
  b2FixtureDef def;
  switch (element.kind) {
    case ShapeKind::CIRCLE:
      circle.m_radius = element.radiusM;
      def.shape = &circle;
      break;
    case ShapeKind::POLYGON: {
      std::vector<b2Vec2> points;
      for (const Point p : element.pointsM) points.push_back(toBox2d(p));
      polygon.Set(points.data(), static_cast<int32>(points.size()));
      def.shape = &polygon;
      break;
    }
    case ShapeKind::EDGE:
      edge.SetTwoSided(toBox2d(element.pointsM[0]), toBox2d(element.pointsM[1]));
      def.shape = &edge;
      break;
  }
  const BodyElement& given = element.element;
  def.restitution = given.bounce;
  def.friction = given.friction;
  def.density = given.density;
  def.isSensor = given.isSensor;
  def.filter.categoryBits = given.filter.categoryBits;
  def.filter.maskBits = given.filter.maskBits;
  def.filter.groupIndex = given.filter.groupIndex;
  def.userData.pointer = static_cast<std::uintptr_t>(index);
  body.CreateFixture(&def);
}

}  // namespace

Body::Body(PhysicsWorld& owner, DisplayObject& target, const BodyDef& def,
           std::vector<CheckedElement> checked)
    : world(&owner),
      object(target),
      serial(owner.add(*this)),
      name(def.name),
      bodyType(def.type),
      active(def.isActive),
      bullet(def.isBullet),
      fixedRotation(def.isFixedRotation),
      linearDamping(def.linearDamping),
      angularDamping(def.angularDamping),
      elements(std::move(checked)) {
  // Captures the serial, not this: if the Body is destroyed while the change waits, find returns
  // nullptr and nothing is built. When the change runs at once, build runs inside the constructor,
  // before Physics::addBody has attached the Body to its object, so build must rely only on the
  // members set above.
  const auto number = serial;
  PhysicsWorld* w = world;
  w->change([w, number] {
    if (Body* self = w->find(number)) self->build();
  });
}

Body::~Body() { release(); }

Body* Body::of(const DisplayObject& object) { return dynamic_cast<Body*>(object.body()); }

void Body::build() {
  const Place place = stagePlaceOf(object);
  if (!isFinite(place)) {
    log::error("body '{}': its object's place is not a number; no body made", name);
    return;
  }
  const float scale = world->pointsPerMetre();
  b2BodyDef def;
  def.type = box2dType(bodyType);
  def.position.Set(place.position.x / scale, place.position.y / scale);
  def.angle = place.degrees * RADIANS_PER_DEGREE;
  def.bullet = bullet;
  def.fixedRotation = fixedRotation;
  def.linearDamping = linearDamping;
  def.angularDamping = angularDamping;
  def.enabled = active;
  def.userData.pointer = packOwner(object.ownerId());
  body = world->box2d().CreateBody(&def);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    addFixture(*body, elements[i], static_cast<int>(i + 1));
  }
  resetMass(*body);
}

void Body::release() {
  if (!world) return;
  // Removing the serial first turns changes still waiting for this Body into no-ops. The Box2D
  // pointer is captured by itself because this Body may no longer exist when the destruction
  // lands.
  world->remove(serial);
  if (b2Body* gone = body) {
    PhysicsWorld* w = world;
    w->change([w, gone] { w->box2d().DestroyBody(gone); });
  }
  body = nullptr;
  world = nullptr;
}

DisplayObject& Body::forgetWorld() {
  body = nullptr;
  world = nullptr;
  return object;
}

// An existing Box2D body gets fn at once, even while the world is locked for deliveries. Otherwise
// fn queues behind the build asked for in the constructor, and it is dropped if the Body has gone
// by then or build refused a place that is not finite.
void Body::whenBuilt(std::function<void(b2Body&)> fn) {
  if (body) {
    fn(*body);
  } else if (world) {
    PhysicsWorld* w = world;
    const auto number = serial;
    w->change([w, number, fn = std::move(fn)] {
      const Body* self = w->find(number);
      if (self && self->body) fn(*self->body);
    });
  }
}

void Body::writeBack() {
  // A sleeping or disabled body is not being simulated, so its object is left alone, as are the
  // objects of static and kinematic bodies. At 30 points per metre a body at x = 2 m puts its
  // object at content x = 60.
  if (bodyType != BodyType::DYNAMIC || !body || !body->IsAwake() || !body->IsEnabled()) return;
  const float scale = world->pointsPerMetre();
  const b2Vec2 p = body->GetPosition();
  setPlaceInParent(object, {{p.x * scale, p.y * scale}, body->GetAngle() / RADIANS_PER_DEGREE});
}

void Body::setActive(bool on) {
  // Set at once although the switch itself may wait: Physics tests isActive before it delivers to
  // an object, so one switched off by a listener hears nothing more in that same round.
  active = on;
  if (!world) return;
  PhysicsWorld* w = world;
  const auto number = serial;
  // Switching a body is structural: it waits while the step runs.
  w->change([w, number, on] {
    const Body* self = w->find(number);
    if (self && self->body) self->body->SetEnabled(on);
  });
}

bool Body::isSensor() const {
  for (const auto& e : elements) {
    if (!e.element.isSensor) return false;
  }
  return !elements.empty();
}

void Body::setSensor(bool on) {
  // The elements are updated as well because build reads them: a body not yet made starts with the
  // new setting.
  for (auto& e : elements) e.element.isSensor = on;
  whenBuilt([on](b2Body& b) {
    for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) f->SetSensor(on);
  });
}

void Body::setBullet(bool on) {
  bullet = on;
  whenBuilt([on](b2Body& b) { b.SetBullet(on); });
}

void Body::setFixedRotation(bool on) {
  fixedRotation = on;
  whenBuilt([on](b2Body& b) {
    b.SetFixedRotation(on);
    resetMass(b);  // Box2D recomputed the mass from the densities alone
  });
}

Point Body::linearVelocity() const {
  if (!body) return {};
  const b2Vec2 v = body->GetLinearVelocity();
  const float scale = world->pointsPerMetre();
  return {v.x * scale, v.y * scale};
}

void Body::setLinearVelocity(Point pointsPerSec) {
  if (!isFinite(pointsPerSec)) {
    log::warn("body '{}': velocity is not a number; ignored", name);
    return;
  }
  if (!world) return;
  const float scale = world->pointsPerMetre();
  whenBuilt([v = b2Vec2(pointsPerSec.x / scale, pointsPerSec.y / scale)](b2Body& b) {
    b.SetLinearVelocity(v);
  });
}

float Body::angularVelocity() const {
  return body ? body->GetAngularVelocity() / RADIANS_PER_DEGREE : 0;
}

void Body::setAngularVelocity(float degreesPerSec) {
  if (!std::isfinite(degreesPerSec)) {
    log::warn("body '{}': angular velocity is not a number; ignored", name);
    return;
  }
  whenBuilt([w = degreesPerSec * RADIANS_PER_DEGREE](b2Body& b) { b.SetAngularVelocity(w); });
}

void Body::applyLinearImpulse(Point kgMetresPerSec) {
  if (!isFinite(kgMetresPerSec)) {
    log::warn("body '{}': impulse is not a number; ignored", name);
    return;
  }
  // Already in Box2D's units, so no scale applies: 0.01 kg·m/s on a ball of 0.005 kg adds 2 m/s,
  // which is 60 points per second at a scale of 30.
  whenBuilt([i = toBox2d(kgMetresPerSec)](b2Body& b) { b.ApplyLinearImpulseToCenter(i, true); });
}

void Body::resetMassData() {
  whenBuilt([](b2Body& b) { resetMass(b); });
}

float Body::massKg() const { return body ? body->GetMass() : 0; }

void Body::objectMoved(DisplayObject&) {
  if (!world) return;
  if (!isFinite(stagePlaceOf(object))) {
    log::warn("body '{}': its object moved to a place that is not a number; body kept", name);
    return;
  }
  // The callback below may capture this because whenBuilt calls it either at once or after find
  // has shown that the Body is still registered.
  const float scale = world->pointsPerMetre();
  // The place is read when the move lands, so the latest one wins.
  whenBuilt([this, scale](b2Body& b) { setTransform(b, stagePlaceOf(object), scale); });
}

void Body::objectRemoved(DisplayObject&) { release(); }

}  // namespace engine
