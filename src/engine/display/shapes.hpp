// Leaf display objects drawn from geometry: rectangles (fill, stroke, rounded corners) and
// lines (points appended one after another).
#pragma once

#include "engine/display/displayObject.hpp"

#include <vector>

namespace engine {

class Rect : public DisplayObject {
 public:
  Rect(float widthPt, float heightPt, float cornerRadius = 0);

  float width() const override { return w; }
  float height() const override { return h; }
  void setWidth(float value) override { w = value; }
  void setHeight(float value) override { h = value; }

  Color fill{1, 1, 1, 1};
  Color stroke{0, 0, 0, 0};
  float strokeWidth = 0;
  float cornerRadius;

  Bounds localBounds() const override;
  void draw(RenderContext& context, const Transform& parentTransform,
            float parentAlpha) const override;

 private:
  std::vector<Point> outline() const;
  float w, h;
};

// Its points are in the line's own coordinates; (x, y) moves the whole line.
class Line : public DisplayObject {
 public:
  Line(Point from, Point to);
  void append(Point p) { points.push_back(p); }
  const std::vector<Point>& pointList() const { return points; }

  Color color{1, 1, 1, 1};
  float strokeWidth = 1;

  Bounds localBounds() const override;
  void draw(RenderContext& context, const Transform& parentTransform,
            float parentAlpha) const override;

 private:
  std::vector<Point> points;
};

}  // namespace engine
