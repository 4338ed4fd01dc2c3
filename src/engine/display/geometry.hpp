// Plane maths of the display tree: points, axis-aligned bounds and 2D affine transforms.
// Content coordinates: x to the right, y downwards, angles in degrees clockwise.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

struct Point {
  float x = 0;
  float y = 0;
  friend bool operator==(Point, Point) = default;
};

// The starting value is inside out, each minimum above its maximum, so it counts as empty and the
// first point added sets all four edges. A single point gives a box of zero size that is not
// empty.
struct Bounds {
  float xMin = std::numeric_limits<float>::infinity();
  float yMin = std::numeric_limits<float>::infinity();
  float xMax = -std::numeric_limits<float>::infinity();
  float yMax = -std::numeric_limits<float>::infinity();

  static Bounds ofRect(float x, float y, float w, float h) { return {x, y, x + w, y + h}; }
  bool isEmpty() const { return xMin > xMax || yMin > yMax; }
  float width() const { return isEmpty() ? 0 : xMax - xMin; }
  float height() const { return isEmpty() ? 0 : yMax - yMin; }
  bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  void add(Point p) {
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
  }
  void add(const Bounds& b) {
    // An inverted box has to be skipped, as its corners would count as real points: adding {5, 0,
    // 3, 1} would stretch the result over x from 3 to 5.
    if (b.isEmpty()) return;
    add(Point{b.xMin, b.yMin});
    add(Point{b.xMax, b.yMax});
  }
  // Boxes that do not meet give a minimum above the maximum, which isEmpty() reports: x from 0 to
  // 2 against 5 to 9 yields xMin 5 and xMax 2.
  Bounds intersect(const Bounds& b) const {
    return {std::max(xMin, b.xMin), std::max(yMin, b.yMin), std::min(xMax, b.xMax),
            std::min(yMax, b.yMax)};
  }
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct Transform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scales first, then turns, then moves. With a rotation of 90, an xScale of 2 and no offset, (1,
  // 0) lands on about (0, 2).
  static Transform of(float x, float y, float rotationDeg, float xScale, float yScale) {
    const double rad = rotationDeg * std::numbers::pi / 180.0;
    const auto cs = static_cast<float>(std::cos(rad));
    const auto sn = static_cast<float>(std::sin(rad));
    return {cs * xScale, sn * xScale, -sn * yScale, cs * yScale, x, y};
  }

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  // this ∘ inner: first inner, then this.
  Transform operator*(const Transform& inner) const {
    return {a * inner.a + c * inner.b,  b * inner.a + d * inner.b,
            a * inner.c + c * inner.d,  b * inner.c + d * inner.d,
            a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }

  bool isInvertible() const { return std::abs(a * d - b * c) > 1e-12f; }
  // Divides by the determinant, so isInvertible() must hold first; a scale of 0 on either axis
  // breaks it.
  Transform inverse() const {
    const float det = a * d - b * c;
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }

  // Gives the upright box round the four mapped corners, which can be larger than a turned shape.
  // Empty input returns early, since its infinite edges times a zero factor would give NaN.
  Bounds mapBounds(const Bounds& local) const {
    Bounds out;
    if (local.isEmpty()) return out;
    out.add(apply({local.xMin, local.yMin}));
    out.add(apply({local.xMax, local.yMin}));
    out.add(apply({local.xMin, local.yMax}));
    out.add(apply({local.xMax, local.yMax}));
    return out;
  }
};

// Colour channels from 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static Color rgb255(float r, float g, float b, float a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  friend bool operator==(Color, Color) = default;
};

}  // namespace engine
