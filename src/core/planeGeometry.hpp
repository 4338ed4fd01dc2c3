// Plane geometry in content points (y down, degrees clockwise on screen): distances, circle and
// box tests, vector turns and the signed angle of a finger's turn.
#pragma once

namespace game {

struct Vec2 {
  double x = 0;
  double y = 0;
  friend bool operator==(Vec2, Vec2) = default;
};

struct Circle {
  double x = 0;
  double y = 0;
  double radius = 0;
};

// (x, y) is the top-left corner.
struct Box {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
};

double distance(Vec2 a, Vec2 b);
// Touching edges count as meeting.
bool circleIntersect(const Circle& a, const Circle& b);
// True when a corner of the smaller box lies inside the larger one, edges included; boxes
// crossing without such a corner (a plus shape) do not meet by this test.
bool rectIntersect(const Box& a, const Box& b);
// The zero vector stays the zero vector.
Vec2 normalizeVector(double x, double y);
// {1, 0} turned by 90 gives {0, 1}; at 0 degrees the y component changes sign.
Vec2 rotateVector(Vec2 v, double degrees);
// Radians in [-pi, pi] turning a onto b, positive for a clockwise turn on screen.
double getSignedVectorAngle(Vec2 a, Vec2 b);

}  // namespace game
