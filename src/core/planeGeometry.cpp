/*
 * Stateless helpers for distances, overlap tests and vector angles, with results in floats.
 */
#include "core/planeGeometry.hpp"

#include <cmath>
#include <numbers>

namespace game {
namespace {

bool between(float value, float low, float high) { return value >= low && value <= high; }

}  // namespace

float distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool circleIntersect(const Circle& a, const Circle& b) {
  return distance({a.x, a.y}, {b.x, b.y}) <= a.radius + b.radius;
}

bool rectIntersect(const Box& a, const Box& b) {
  const bool aIsLarger = a.w * a.h >= b.w * b.h;
  const Box& large = aIsLarger ? a : b;
  // With equal areas, a counts as the large box. For a large box (0, 0, 10, 10) and a small one
  // (8, -2, 4, 4), x = 8 and the bottom edge y = 2 lie inside, so they meet.
  const Box& small = aIsLarger ? b : a;
  const bool xInside = between(small.x, large.x, large.x + large.w) ||
                       between(small.x + small.w, large.x, large.x + large.w);
  const bool topInside = between(small.y, large.y, large.y + large.h);
  const bool bottomInside = between(small.y + small.h, large.y, large.y + large.h);
  return (topInside || bottomInside) && xInside;
}

Point normalizeVector(float x, float y) {
  const float length = std::hypot(x, y);
  // Dividing by a zero length would give NaN components.
  if (length == 0) return {0, 0};
  return {x / length, y / length};
}

Point rotateVector(Point v, float degrees) {
  const double r = -degrees * std::numbers::pi / 180;
  // The final y is negated, so {0, 1} turned by 90 gives {1, 0}: sin(r) is -1 and x = 0 - 1 * -1.
  return {static_cast<float>(v.x * std::cos(r) - v.y * std::sin(r)),
          static_cast<float>(-(v.x * std::sin(r) + v.y * std::cos(r)))};
}

float getSignedVectorAngle(Point a, Point b) {
  double d = std::atan2(b.y, b.x) - std::atan2(a.y, a.x);
  // One correction is enough, as the difference stays within two pi: from 170 to -170 degrees it
  // is -340, which becomes 20.
  if (d > std::numbers::pi) d -= 2 * std::numbers::pi;
  if (d < -std::numbers::pi) d += 2 * std::numbers::pi;
  return static_cast<float>(d);
}

}  // namespace game
