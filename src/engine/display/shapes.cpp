/*
 * Turns rectangles and lines into point lists in their own coordinates, maps those through the
 * parent and local transforms, and hands the results to the render context as fills and strokes.
 * Both draw methods stop early when the object is hidden or its combined alpha is not positive.
 * Because only the points are transformed, a stroke width reaches the context unscaled.
 */
#include "engine/display/shapes.hpp"

#include "engine/display/renderContext.hpp"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

Color faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

std::vector<Point> mapped(const Transform& t, const std::vector<Point>& points) {
  std::vector<Point> out;
  out.reserve(points.size());
  for (const Point p : points) out.push_back(t.apply(p));
  return out;
}

}  // namespace

Rect::Rect(float widthPt, float heightPt, float radius)
    : cornerRadius(radius), w(widthPt), h(heightPt) {}

Bounds Rect::localBounds() const { return Bounds::ofRect(-anchorX() * w, -anchorY() * h, w, h); }

std::vector<Point> Rect::outline() const {
  const Bounds b = localBounds();
  // A radius over half the shorter side would make the arcs overlap: 100 by 20 with radius 15 gets
  // 10. Zero or less gives the plain four corners.
  const float r = std::min({cornerRadius, w / 2, h / 2});
  if (r <= 0) return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
  constexpr int STEPS = 6;  // per quarter circle
  const Point centres[4] = {{b.xMax - r, b.yMin + r}, {b.xMax - r, b.yMax - r},
                            {b.xMin + r, b.yMax - r}, {b.xMin + r, b.yMin + r}};
  std::vector<Point> points;
  for (int corner = 0; corner < 4; ++corner) {
    // Arcs follow each other clockwise on screen, as y grows downwards: the top-right one runs
    // from -90 to 0 degrees. Both ends are included, so each corner adds 7 points, 28 in all.
    const double start = -std::numbers::pi / 2 + corner * std::numbers::pi / 2;
    for (int i = 0; i <= STEPS; ++i) {
      const double angle = start + (std::numbers::pi / 2) * i / STEPS;
      points.push_back({centres[corner].x + r * static_cast<float>(std::cos(angle)),
                        centres[corner].y + r * static_cast<float>(std::sin(angle))});
    }
  }
  return points;
}

void Rect::draw(RenderContext& context, const Transform& parentTransform, float parentAlpha) const {
  if (!isVisible()) return;
  const float a = parentAlpha * alpha();
  if (a <= 0) return;
  const auto points = mapped(parentTransform * localTransform(), outline());
  if (fill.a > 0) context.fillConvex(points, faded(fill, a));
  if (strokeWidth > 0 && stroke.a > 0) context.strokePolyline(points, strokeWidth, faded(stroke, a), true);
}

Line::Line(Point from, Point to) : points{from, to} { setAnchor(0, 0); }

Bounds Line::localBounds() const {
  Bounds b;
  for (const Point p : points) b.add(p);
  return b;
}

void Line::draw(RenderContext& context, const Transform& parentTransform, float parentAlpha) const {
  if (!isVisible()) return;
  const float a = parentAlpha * alpha();
  if (a <= 0) return;
  const auto stagePoints = mapped(parentTransform * localTransform(), points);
  // Left open, unlike the rectangle's outline: the last point is not joined to the first.
  context.strokePolyline(stagePoints, strokeWidth, faded(color, a), false);
}

}  // namespace engine
