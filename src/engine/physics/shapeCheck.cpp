/*
 * Turns one body element into a circle, polygon or edge in metres, or logs why it cannot and
 * answers nullopt. Points pass through a fixed sequence: count, finiteness, scaling, welding, then
 * the choice between polygon and edge. Later steps rely on the earlier ones, since the geometry
 * needs finite points and at least two distinct ones. Material values are checked last, for all
 * kinds alike.
 */
#include "engine/physics/shapeCheck.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/units.hpp"

#include <box2d/b2_common.h>

#include <cmath>

namespace engine {
namespace {

// Box2D welds points closer than this and needs a polygon at least a slop thick.
constexpr float WELD_DISTANCE_M = 0.5f * b2_linearSlop;
constexpr float MIN_THICKNESS_M = b2_linearSlop;

float distanceSquared(Point a, Point b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Keeps the first of each group of close points and preserves their order. Squared distances are
// compared, which spares a square root for each pair.
std::vector<Point> weld(const std::vector<Point>& points) {
  std::vector<Point> distinct;
  for (const Point p : points) {
    bool unique = true;
    for (const Point q : distinct) {
      if (distanceSquared(p, q) < WELD_DISTANCE_M * WELD_DISTANCE_M) unique = false;
    }
    if (unique) distinct.push_back(p);
  }
  return distinct;
}

// Turns distinct points into a polygon, or an edge between the two farthest apart when no point
// stands off their line by a slop.
CheckedElement polygonOrEdge(const std::vector<Point>& distinct) {
  // Needs at least two points: the search starts from the pair 0 and 1, and welding guarantees
  // that the length divided by below is not zero.
  std::size_t a = 0, b = 1;
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    for (std::size_t j = i + 1; j < distinct.size(); ++j) {
      if (distanceSquared(distinct[i], distinct[j]) > distanceSquared(distinct[a], distinct[b])) {
        a = i;
        b = j;
      }
    }
  }
  const Point from = distinct[a], to = distinct[b];
  const float length = std::sqrt(distanceSquared(from, to));
  float thickness = 0;
  for (const Point p : distinct) {
    // The cross product over the length is the distance of p from the line. For a 4 by 3 box the
    // farthest pair is (0,0) and (4,3), length 5; corner (4,0) gives |4*0 - 3*4| / 5 = 2.4. Two
    // points alone give 0 and so become an edge.
    const float cross = (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
    thickness = std::max(thickness, std::abs(cross) / length);
  }
  CheckedElement checked;
  if (thickness < MIN_THICKNESS_M) {
    checked.kind = ShapeKind::EDGE;
    checked.pointsM = {from, to};
  } else {
    checked.kind = ShapeKind::POLYGON;
    checked.pointsM = distinct;
  }
  return checked;
}

std::vector<Point> boxOf(const Bounds& bounds) {
  // No points from an empty box leads to the "no extent" error in checkElement.
  if (bounds.isEmpty()) return {};
  return {{bounds.xMin, bounds.yMin}, {bounds.xMax, bounds.yMin}, {bounds.xMax, bounds.yMax},
          {bounds.xMin, bounds.yMax}};
}

}  // namespace

std::optional<CheckedElement> checkElement(const BodyElement& element, float pointsPerMetre,
                                           const Bounds& objectBounds, std::string_view bodyName,
                                           int elementIndex) {
  CheckedElement checked;
  // A shape wins over a radius, and an element with neither takes the object's box. NaN differs
  // from 0, so a NaN radius lands in the circle branch and is reported there.
  const bool isCircle = element.shape.empty() && element.radius != 0;
  if (isCircle) {
    if (!std::isfinite(element.radius) || element.radius < 0) {
      log::error("body '{}' element {}: radius {} is not a positive number", bodyName,
                 elementIndex, element.radius);
      return std::nullopt;
    }
    checked.radiusM = element.radius / pointsPerMetre;
  } else {
    const auto points = element.shape.empty() ? boxOf(objectBounds) : element.shape;
    // Counts the points as given, before welding, so coinciding points use up the allowance too.
    if (points.size() > b2_maxPolygonVertices) {
      log::error("body '{}' element {}: shape has {} points, at most {} are allowed", bodyName,
                 elementIndex, points.size(), b2_maxPolygonVertices);
      return std::nullopt;
    }
    std::vector<Point> metres;
    for (const Point p : points) {
      if (!isFinite(p)) {
        log::error("body '{}' element {}: shape has a point that is not a number", bodyName,
                   elementIndex);
        return std::nullopt;
      }
      metres.push_back({p.x / pointsPerMetre, p.y / pointsPerMetre});
    }
    const auto distinct = weld(metres);
    if (distinct.size() < 2) {
      log::error("body '{}' element {}: shape has no extent (its points coincide)", bodyName,
                 elementIndex);
      return std::nullopt;
    }
    checked = polygonOrEdge(distinct);
  }
  if (!std::isfinite(element.density) || element.density < 0 || !std::isfinite(element.friction) ||
      element.friction < 0 || !std::isfinite(element.bounce)) {
    log::error("body '{}' element {}: bounce, friction and density must be numbers, the last "
               "two at least 0", bodyName, elementIndex);
    return std::nullopt;
  }
  // Set last because polygonOrEdge replaces the whole of checked.
  checked.element = element;
  return checked;
}

}  // namespace engine
