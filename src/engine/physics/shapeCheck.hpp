// Body elements checked and converted to metres before Box2D sees them: Debian's Box2D keeps its
// assertions, so a degenerate polygon or one of more than 8 points would abort the process.
// A polygon too thin to have an area becomes an edge between its extreme points.
#pragma once

#include "engine/display/geometry.hpp"
#include "engine/physics/bodyDef.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class ShapeKind { CIRCLE, POLYGON, EDGE };

struct CheckedElement {
  BodyElement element;  // as given: its material, sensor flag and filter go to Box2D unchanged
  ShapeKind kind = ShapeKind::CIRCLE;
  std::vector<Point> pointsM;  // polygon points, or the edge's two ends
  float radiusM = 0;
};

// nullopt, with one error line naming the body and the element, when Box2D cannot take it.
// objectBounds (points, the object's own coordinates) is the box of an element without a shape.
std::optional<CheckedElement> checkElement(const BodyElement& element, float pointsPerMetre,
                                           const Bounds& objectBounds, std::string_view bodyName,
                                           int elementIndex);

}  // namespace engine
