#include "core/planeGeometry.hpp"

#include <cmath>
#include <numbers>

namespace game {
namespace {

bool between(double value, double low, double high) { return value >= low && value <= high; }

}  // namespace

double distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool circleIntersect(const Circle& a, const Circle& b) {
  return distance({a.x, a.y}, {b.x, b.y}) <= a.radius + b.radius;
}

bool rectIntersect(const Box& a, const Box& b) {
  const bool aIsLarger = a.w * a.h >= b.w * b.h;
  const Box& large = aIsLarger ? a : b;
  const Box& small = aIsLarger ? b : a;
  const bool xInside = between(small.x, large.x, large.x + large.w) ||
                       between(small.x + small.w, large.x, large.x + large.w);
  const bool topInside = between(small.y, large.y, large.y + large.h);
  const bool bottomInside = between(small.y + small.h, large.y, large.y + large.h);
  return (topInside || bottomInside) && xInside;
}

Vec2 normalizeVector(double x, double y) {
  const double length = std::hypot(x, y);
  if (length == 0) return {0, 0};
  return {x / length, y / length};
}

Vec2 rotateVector(Vec2 v, double degrees) {
  const double r = -degrees * std::numbers::pi / 180;
  return {v.x * std::cos(r) - v.y * std::sin(r), -(v.x * std::sin(r) + v.y * std::cos(r))};
}

double getSignedVectorAngle(Vec2 a, Vec2 b) {
  double d = std::atan2(b.y, b.x) - std::atan2(a.y, a.x);
  if (d > std::numbers::pi) d -= 2 * std::numbers::pi;
  if (d < -std::numbers::pi) d += 2 * std::numbers::pi;
  return d;
}

}  // namespace game
