// What a physics body is made of, in display units: points around the object's (x, y), degrees.
// Plain data with the defaults of the game's element format; the binding converts to metres.
#pragma once

#include "engine/display/geometry.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class BodyType { STATIC, KINEMATIC, DYNAMIC };

// Raw Box2D filter bits: two elements meet when each one's mask has a bit of the other's category.
struct CollisionFilter {
  std::uint16_t categoryBits = 0x0001;
  std::uint16_t maskBits = 0xFFFF;
  std::int16_t groupIndex = 0;
};

// A polygon when `shape` has points, else a circle when `radius` is set, else a box covering the
// object's own bounds.
struct BodyElement {
  std::vector<Point> shape;
  float radius = 0;
  float bounce = 0.2f;
  float friction = 0.3f;
  float density = 1;
  bool isSensor = false;
  CollisionFilter filter;
};

struct BodyDef {
  BodyType type = BodyType::DYNAMIC;
  std::vector<BodyElement> elements;  // element k has the 1-based index k + 1 in contacts
  bool isBullet = false;
  bool isFixedRotation = false;
  bool isActive = true;
  // Box2D's damping rates (per second) of linear and angular velocity; 0 keeps every swing.
  float linearDamping = 0;
  float angularDamping = 0;
  std::string name;  // names the object in error lines, e.g. "worlds.1.1-3 footer"
};

}  // namespace engine
