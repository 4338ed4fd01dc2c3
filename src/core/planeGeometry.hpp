// Plane geometry in content points (y down, degrees clockwise on screen): distances, circle and
// box tests, vector turns and the signed angle of a finger's turn.
#pragma once

#include "engine/display/geometry.hpp"

namespace game {

using engine::Point;

struct Circle {
  float x = 0;
  float y = 0;
  float radius = 0;
};

// (x, y) is the top-left corner.
struct Box {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;
};

float distance(Point a, Point b);
// Touching edges count as meeting.
bool circleIntersect(const Circle& a, const Circle& b);
// True when a corner of the smaller box lies inside the larger one, edges included; boxes
// crossing without such a corner (a plus shape) do not meet by this test.
bool rectIntersect(const Box& a, const Box& b);
// The zero vector stays the zero vector.
Point normalizeVector(float x, float y);
// {1, 0} turned by 90 gives {0, 1}; at 0 degrees the y component changes sign.
Point rotateVector(Point v, float degrees);
// Radians in [-pi, pi] turning a onto b, positive for a clockwise turn on screen.
float getSignedVectorAngle(Point a, Point b);

}  // namespace game
