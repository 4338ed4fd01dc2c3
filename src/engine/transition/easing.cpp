/*
 * Stateless formulas that turn time from 0 to 1 into progress. They do not clamp t in general, so
 * callers keep it in range; outBack and outElastic go past 1 on the way.
 */
#include "engine/transition/easing.hpp"

#include <cmath>
#include <numbers>

namespace engine::easing {

double linear(double t) { return t; }
double inQuad(double t) { return t * t; }
double outQuad(double t) { return t * (2 - t); }
double inOutQuad(double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }
// Fast, slow in the middle, fast again: 0.25 gives 0.375 and 0.75 gives 0.625.
double outInQuad(double t) { return t < 0.5 ? outQuad(2 * t) / 2 : 0.5 + inQuad(2 * t - 1) / 2; }
double inCubic(double t) { return t * t * t; }
double outCubic(double t) {
  const double u = t - 1;
  return u * u * u + 1;
}
// The power alone would give 2^-10, about 0.001, at t = 0, hence the fixed start.
double inExpo(double t) { return t <= 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double outExpo(double t) { return t >= 1 ? 1 : 1 - std::pow(2, -10 * t); }
double inOutExpo(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
}
double outBack(double t) {
  // Sets the overshoot: the curve peaks near 1.1 at about t = 0.58.
  constexpr double S = 1.70158;
  const double u = t - 1;
  return u * u * ((S + 1) * u + S) + 1;
}
double outElastic(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * std::numbers::pi / 3)) + 1;
}
double outBounce(double t) {
  // N equals D * D, so N * (k / D)^2 is k^2. The arcs therefore meet at exactly 1: at t = 2 / D,
  // 0.5^2 + 0.75 = 1.
  constexpr double N = 7.5625, D = 2.75;
  if (t < 1 / D) return N * t * t;
  if (t < 2 / D) { t -= 1.5 / D; return N * t * t + 0.75; }
  if (t < 2.5 / D) { t -= 2.25 / D; return N * t * t + 0.9375; }
  t -= 2.625 / D;
  return N * t * t + 0.984375;
}

}  // namespace engine::easing
