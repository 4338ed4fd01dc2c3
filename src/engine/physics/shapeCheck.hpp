// Body elements checked and converted to metres before Box2D sees them: Debian's Box2D keeps its
// assertions, so a degenerate polygon or one of more than 8 points would abort the process.
// A polygon too thin to have an area becomes an edge between its extreme points.
#pragma once

#include "engine/core/result.hpp"
#include "engine/display/geometry.hpp"
#include "engine/physics/bodyDef.hpp"

#include <vector>

namespace engine {

enum class ShapeKind { CIRCLE, POLYGON, EDGE };

struct CheckedElement {
  BodyElement element;  // as given: its material, sensor flag and filter go to Box2D unchanged
  ShapeKind kind = ShapeKind::CIRCLE;
  std::vector<Point> pointsM;  // polygon points, or the edge's two ends
  float radiusM = 0;
};

// Refused, with the reason, when Box2D cannot take the element. objectBounds (points, in the
// object's own coordinates) is the box of an element without a shape.
Result<CheckedElement> checkElement(const BodyElement& element, float pointsPerMetre,
                                    const Bounds& objectBounds);

}  // namespace engine
