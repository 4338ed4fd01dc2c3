// A headless App with a started world in the game's settings (scale 30, 24/24 iterations),
// gravity off unless a test sets it, plus helpers that make bodies and record contacts.
#pragma once

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/display/shapes.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/physics.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physicsTest {

// One "collision" event as its receiver saw it. The other object is null when it no longer exists
// as the event arrives.
struct Contact {
  std::string phase;
  engine::Owner* other;
  int selfElement;
  int otherElement;
};

// The contacts an object received, in order.
inline std::vector<Contact>& recordContacts(engine::DisplayObject& object,
                                            std::vector<Contact>& into) {
  // The listener keeps a reference to the vector, which must therefore outlive the deliveries.
  object.events().addListener("collision", object.ownerId(), [&into](const engine::Event& e) {
    into.push_back({e.getText("phase"), e.getObject("other"),
                    static_cast<int>(e.getNumber("selfElement")),
                    static_cast<int>(e.getNumber("otherElement"))});
    return false;
  });
  return into;
}

// Corners go round in order about the object's origin. At 30 points to the metre, box(15, 15) is
// one metre square.
inline std::vector<engine::Point> box(float halfWidth, float halfHeight) {
  return {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight},
          {-halfWidth, halfHeight}};
}

// Error lines logged while it lives.
class LogCapture {
 public:
  // The lines are shared by all captures, so they are emptied before the sink starts to fill them.
  LogCapture() {
    lines().clear();
    engine::log::setSink(&capture);
  }
  // Takes the sink away altogether, so captures should not be nested: the inner one's end would
  // silence the outer.
  ~LogCapture() { engine::log::setSink(nullptr); }
  static std::vector<std::string>& lines() {
    static std::vector<std::string> captured;
    return captured;
  }

 private:
  static void capture(engine::log::Level, std::string_view line) {
    lines().emplace_back(line);
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  // The world is started first, since bodies can be added only to a started world.
  PhysicsFixture() {
    physics.start();
    physics.setGravity({0, 0});
    physics.setIterations(24, 24);
  }

  engine::Rect& object(float x, float y, float size = 10) {
    auto& rect = app.stage().scenes().emplace<engine::Rect>(size, size);
    rect.setPosition(x, y);
    return rect;
  }

  // The radius overrides any in the element; density, bounce, filter and the rest pass through.
  // The result of addBody is dereferenced, so this is only for bodies that are bound to be made.
  engine::Body& circle(engine::DisplayObject& target, engine::BodyType type, float radius,
                       engine::BodyElement element = {}) {
    element.radius = radius;
    return *physics.addBody(target, {.type = type, .elements = {element}, .name = "circle"});
  }

  engine::Body& square(engine::DisplayObject& target, engine::BodyType type, float half,
                       engine::BodyElement element = {}) {
    element.shape = box(half, half);
    return *physics.addBody(target, {.type = type, .elements = {element}, .name = "square"});
  }

  // Declared before the physics, which is built on it and so is destroyed first.
  engine::App app;
  engine::Physics physics{app};
};

}  // namespace physicsTest
