// A small 2D vector for the bolt's drawing: lower-case operations change the vector, the
// capitalised static ones return a new one.
#pragma once

#include <cmath>

namespace game {

struct Vector2D {
  float x = 0;
  float y = 0;

  static Vector2D Sub(Vector2D a, Vector2D b) { return {a.x - b.x, a.y - b.y}; }
  // A zero vector stays zero.
  static Vector2D Normalize(Vector2D v) {
    const float length = v.magnitude();
    return length > 0 ? Vector2D{v.x / length, v.y / length} : Vector2D{};
  }
  static Vector2D Perpendicular(Vector2D v) { return {v.y, -v.x}; }

  float magnitude() const { return std::sqrt(x * x + y * y); }
  Vector2D& mult(float k) {
    x *= k;
    y *= k;
    return *this;
  }
  Vector2D& add(Vector2D v) {
    x += v.x;
    y += v.y;
    return *this;
  }
};

}  // namespace game
